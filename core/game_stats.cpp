/*
 * Adds up points, merges and tools used in the GameStats that the published GameSession holds.
 * Nothing here writes to the player's store or emits an event when a figure changes.
 */
#include "core/game_stats.h"

#include "core/game_session.h"
#include "platform/instance.h"

namespace Velmora::Tessaly {

GameStats& GameStats::Instance() {
    GameSession* session = engine::Instance<GameSession>();
    if (!session)
        engine::detail::DeadHandle("GameStats outside a game scene");
    return session->stats;
}

void GameStats::IncrementPlayerScore(int amount) {
    playerScore += amount * SCORE_MULTIPLIER;
}

void GameStats::ResetPlayerScore() {
    playerScore = 0;
}

void GameStats::RecordMerge(int chain) {
    record.merges += 1;
    // Calls with chain 1, 2, 1, 3 make four merges and a longest chain of 3.
    if (chain > record.longestChain)
        record.longestChain = chain;
}

void GameStats::RecordToolUsed(bool bombFromStock) {
    (bombFromStock ? record.bombsUsed : record.powerupsUsed) += 1;
}

std::string GameStats::PrintGameStats() const {
    return "PlayerScore: " + std::to_string(playerScore) + "\n";
}

}  // namespace Velmora::Tessaly
