// Local notifications shown by the system after a delay, even when the game is closed.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

struct LocalNotification {
    double delaySeconds = 0;
    std::string title;
    std::string message;
    Color smallIconColor{1, 1, 1, 1};
    std::string smallIcon;  // the service's icon name; its first icon is "icon_0"
};

class NotificationService {
  public:
    virtual ~NotificationService() = default;
    // Schedules a notification; returns the service's own identifier for it.
    virtual int SendNotification(const LocalNotification& notification) = 0;
    // Withdraws every scheduled notification of this game not yet shown.
    virtual void CancelAllNotifications() = 0;
    // The notifications scheduled and not yet shown, soonest first.
    virtual std::vector<LocalNotification> Pending() const = 0;
};

}  // namespace engine
