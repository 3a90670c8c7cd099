/*
 * Builds the ad, reminder and share services and enters them in the engine's service table. The
 * settings, the engine's store and its system service feed their construction.
 */
#include "app/service_kit.h"

#include "platform/prefs.h"
#include "platform/settings.h"
#include "platform/sim/notification_store.h"
#include "scenes/services_area.h"

namespace tessaly_app {

ServiceKit::ServiceKit(engine::Engine& engine, ServiceKitOptions options) {
    engine::AdNetworkOptions adOptions;
    adOptions.applicationId = engine::Settings::Game().Get(engine::setting::kAdApplicationId);
    ads_ = std::make_unique<engine::LocalAdNetwork>(engine, adOptions);
    ads_->onCardShown = Velmora::Tessaly::TagAdCard;

    engine::NotificationOptions reminderOptions;
    reminderOptions.clock = std::move(options.clock);
    // GameApp turns this off for runs that record the system calls.
    reminderOptions.desktop = options.desktopNotifications;
    // In the store's own file, so that the next start finds (and cancels) what is pending.
    notifications_ = std::make_unique<engine::LocalNotifications>(
        engine, engine::SqliteNotificationStore::Open(engine.prefs().Db()), reminderOptions);

    // Reads the table's system entry at this moment, so GameApp fills that entry before making the
    // kit.
    share_ = std::make_unique<engine::LocalShare>(options.picturesDir, engine.services().system);

    engine::Services& table = engine.services();
    table.ads = ads_.get();
    table.notifications = notifications_.get();
    table.share = share_.get();
}

}  // namespace tessaly_app
