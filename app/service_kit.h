// The local stand-ins of the ad network, the reminder schedule and the share sheet, as the
// desktop game and the simulator run them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine.h"
#include "platform/sim/ad_network.h"
#include "platform/sim/local_notifications.h"
#include "platform/sim/local_share.h"

namespace tessaly_app {

struct ServiceKitOptions {
    // Where shared pictures go; empty: none are written (LocalShare without a folder).
    std::filesystem::path picturesDir;
    // Show reminders that fall due on the desktop (notify-send); off for the simulator.
    bool desktopNotifications = true;
    // The reminders' clock; the wall clock when empty.
    std::function<double()> clock;
};

// Owns the three services and puts them into the engine's service table; must be made after
// the engine's store and system services are in place, and outlive the engine's scenes.
class ServiceKit {
  public:
    explicit ServiceKit(engine::Engine& engine, ServiceKitOptions options = {});

    // Whether the ad loads that finish from now on fill (true) or fail (false).
    void SetAdFill(bool fill) { ads_->SetFill(fill ? engine::AdFill::Fill : engine::AdFill::Fail); }

    engine::LocalAdNetwork& ads() { return *ads_; }
    engine::LocalNotifications& notifications() { return *notifications_; }
    engine::LocalShare& share() { return *share_; }

  private:
    std::unique_ptr<engine::LocalAdNetwork> ads_;
    std::unique_ptr<engine::LocalNotifications> notifications_;
    std::unique_ptr<engine::LocalShare> share_;
};

}  // namespace tessaly_app
