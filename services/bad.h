// Start-up of the ad service and its mediation partner.
#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace Velmora::Plus {

// One per game scene. Rewarded videos are the only ads the game ever asks for; RAD loads them.
class BAD final : public engine::Component {
  public:
    // Publishes this component: engine::Instance<BAD>().
    void Awake() override;
    // Initialises the ad service (its completion does nothing), then the mediation partner, then
    // gives the partner the player's consent.
    void Start() override;
};

}  // namespace Velmora::Plus
