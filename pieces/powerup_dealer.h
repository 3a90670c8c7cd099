// What brings the row and column clearers into play: every so many cells dealt, a power-up.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/engine.h"

namespace Velmora::Tessaly {

// Sits beside the generator. Each time the generator's count of dealt cells reaches the next
// multiple of `interval`, it deals a power-up into the power-up tile through GeneratePowerup,
// taking the kinds of `kinds` in turn (a fixed round, so it draws nothing from the game's random
// source and a seed still replays a game exactly). A power-up still waiting there is left alone:
// GeneratePowerup deals nothing then, and the turn passes to the next multiple. A new game (the
// count falls back) starts the round again.
class PowerupDealer final : public engine::Component {
  public:
    // Cells between two power-ups; 0 or less deals none.
    int interval = 30;
    // The templates dealt in turn, one per kind.
    std::vector<engine::Prefab> kinds;

    void FixedUpdate() override;

    // The count of dealt cells at which the next power-up comes.
    int nextAt() const { return nextAt_; }
    // Where the round stands, for a saved game.
    struct Round {
        int nextAt = 0;
        int lastCount = 0;
        int turn = 0;
    };
    Round round() const { return {nextAt_, lastCount_, static_cast<int>(turn_)}; }
    // Goes on with a saved round.
    void Resume(const Round& r) {
        nextAt_ = r.nextAt;
        lastCount_ = r.lastCount;
        turn_ = static_cast<size_t>(r.turn);
    }

  private:
    int nextAt_ = 0;
    int lastCount_ = 0;
    size_t turn_ = 0;
};

}  // namespace Velmora::Tessaly
