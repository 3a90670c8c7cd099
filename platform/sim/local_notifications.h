// The local notification service: pending notifications are kept in a store (the data folder's
// database in the game), so they outlive the process; while the game runs, each one that falls
// due is logged and shown on the desktop when the system has a notification service.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/notifications.h"
#include "platform/object.h"
#include "platform/sim/notification_store.h"

namespace engine {

class Engine;

struct NotificationOptions {
    // The clock due times are kept on, in seconds; the wall clock (seconds since 1970) when
    // empty, so that a notification keeps its time across runs.
    std::function<double()> clock;
    // Shows due notifications on the desktop through notify-send when it is installed.
    bool desktop = true;
    std::string appName = "Tessaly";
};

class LocalNotifications final : public NotificationService {
  public:
    // Shares the store (null: one in memory), so that it can outlive the service as a file does.
    LocalNotifications(Engine& engine, std::shared_ptr<NotificationStore> store,
                       NotificationOptions options = {});
    ~LocalNotifications() override;
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    // Keeps the notification until it falls due; returns its id, or 0 (with an error line)
    // when the store refused it.
    int SendNotification(const LocalNotification& notification) override;
    // Drops every pending notification.
    void CancelAllNotifications() override;
    // The pending notifications as they were sent, soonest first.
    std::vector<LocalNotification> Pending() const override;
    // The pending notifications with their due times, soonest first.
    std::vector<StoredNotification> PendingWithDue() const { return store_->All(); }

    // Shows (logs, and puts on the desktop) every pending notification that is due now and
    // drops it; returns how many. The service's own engine timer calls this when one falls due.
    int DeliverDue();
    // The notifications shown by this service since it started.
    const std::vector<LocalNotification>& shown() const { return shown_; }
    double Now() const { return options_.clock(); }
    // The notify-send program found on the PATH; empty when none (or desktop showing is off).
    const std::filesystem::path& desktopProgram() const { return notifySend_; }

    // The command line that puts a notification on the desktop (program first).
    static std::vector<std::string> DesktopCommand(const std::filesystem::path& program,
                                                   const std::string& appName,
                                                   const LocalNotification& notification);

  private:
    void Arm();
    void ShowOnDesktop(const LocalNotification& notification);

    Engine& engine_;
    std::shared_ptr<NotificationStore> store_;
    NotificationOptions options_;
    std::filesystem::path notifySend_;
    LifeToken armed_;  // the owner of the one timer waiting for the soonest notification
    double armedFor_ = 0;
    std::vector<LocalNotification> shown_;
    // The store refused the latest write: the next refusal is not news (a full or read-only disk
    // refuses all eight reminders of a trip to the background alike).
    bool storeRefusing_ = false;
};

}  // namespace engine
