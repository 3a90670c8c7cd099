/*
 * Deals a power-up from a rotating list whenever the generator's count of dealt cells reaches the
 * next mark.
 */
#include "pieces/powerup_dealer.h"

#include "pieces/generate_pieces.h"
#include "platform/instance.h"

namespace Velmora::Tessaly {

void PowerupDealer::FixedUpdate() {
    GeneratePieces* generator = engine::Instance<GeneratePieces>();
    if (!generator || interval <= 0 || kinds.empty())
        return;
    int count = GeneratePieces::totalPieces();
    if (count < lastCount_ || nextAt_ == 0) {  // the first step, or a new game
        nextAt_ = interval;
        turn_ = 0;
    }
    lastCount_ = count;
    if (count < nextAt_)
        return;
    // With interval 30, a count of 61 moves the mark from 30 to 90, yet deals one power-up.
    while (nextAt_ <= count)
        nextAt_ += interval;
    generator->powerupPrefab = kinds[turn_ % kinds.size()];
    ++turn_;
    generator->GeneratePowerup();
}

}  // namespace Velmora::Tessaly
