/*
 * Keeps the running score in one process-wide object that callers change either through these
 * methods or by writing the field directly.
 */
#include "core/game_stats.h"

namespace Velmora::Tessaly {

GameStats& GameStats::Instance() {
    static GameStats instance;
    return instance;
}

void GameStats::IncrementPlayerScore(int amount) {
    playerScore += amount * SCORE_MULTIPLIER;
}

void GameStats::ResetPlayerScore() {
    playerScore = 0;
}

std::string GameStats::PrintGameStats() const {
    return "PlayerScore: " + std::to_string(playerScore) + "\n";
}

}  // namespace Velmora::Tessaly
