/*
 * Schedules local reminders when the game is paused and cancels them when the scene loads or the
 * game resumes. The texts come from NotificationConfig, the delays from the table in
 * OnApplicationPause. Without a notification service both entry points only log.
 */
#include "services/notification.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "services/notification_config.h"

namespace Velmora::Plus {
namespace {

// Logs the missing service itself, so callers only need to test the result for null.
engine::NotificationService* Service(engine::Engine& e) {
    engine::NotificationService* service = e.services().notifications;
    if (!service)
        engine::Log::Error("No notification service: reminders are not scheduled");
    return service;
}

}  // namespace

void Notification::Awake() {
    if (engine::NotificationService* service = Service(engine()))
        service->CancelAllNotifications();
}

void Notification::OnApplicationPause(bool paused) {
    engine::Log::Info(std::string("OnApplicationPause ") + (paused ? "true" : "false"));
    engine::NotificationService* service = Service(engine());
    if (!service)
        return;
    if (!paused) {
        service->CancelAllNotifications();
        return;
    }
    using Config = NotificationConfig;
    // Each of the four texts appears twice, with different delays in seconds: 86400 is one day,
    // 20000 about five and a half hours. The pointers refer to NotificationConfig's cached
    // strings, which stay in place while the loop runs.
    const std::pair<double, const std::string*> reminders[] = {
        {259200, &Config::day3_text()}, {604800, &Config::day7_text()},
        {4500, &Config::lift_full()},   {86400, &Config::next_day_text()},
        {150000, &Config::day3_text()}, {300000, &Config::day7_text()},
        {40000, &Config::lift_full()},  {20000, &Config::next_day_text()},
    };
    for (const auto& [delay, message] : reminders) {
        engine::LocalNotification n;
        n.delaySeconds = delay;
        n.title = Config::NoticeTitle();
        n.message = *message;
        n.smallIconColor = {1.0f, 0.3f, 0.15f, 1.0f};
        n.smallIcon = "icon_0";  // the service's first small icon: the bell
        service->SendNotification(n);
    }
}

}  // namespace Velmora::Plus
