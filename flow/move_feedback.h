// What a player hears and feels of a move besides its sounds: each announcement spoken through
// the speech service while spoken moves are on (the desktop), and a short vibration on a merge,
// a refused drop and a clearing while vibration is on (where the device vibrates: the browser).
#pragma once

#include "platform/component.h"

namespace Velmora::Tessaly {

// On the game scene, beside MoveNarrator.
class MoveFeedback final : public engine::Component {
  public:
    // Milliseconds of each vibration.
    static constexpr int kMergeBuzz = 30;
    static constexpr int kRefusedBuzz = 70;
    static constexpr int kClearingBuzz = 120;

    void Awake() override;

  private:
    void Buzz(int milliseconds);
};

}  // namespace Velmora::Tessaly
