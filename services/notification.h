// Reminders while the game is in the background: scheduled on the way out, withdrawn on return.
#pragma once

#include "platform/component.h"

namespace Velmora::Plus {

// One per game scene; keeps no record of its own (the notification service holds them).
class Notification final : public engine::Component {
  public:
    // Cancels every pending reminder as soon as the scene is loaded (a cold start included).
    void Awake() override;
    // Going to the background (true) sends the eight reminders, adding to any still pending;
    // returning (false) cancels them all.
    void OnApplicationPause(bool paused) override;
};

}  // namespace Velmora::Plus
