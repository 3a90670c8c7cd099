// The score and record of the game in progress.
#pragma once

#include <string>

namespace Velmora::Tessaly {

// A plain value held by the game scene's GameSession (core/game_session.h), so each game scene
// starts from 0; the interface also sets it back to 0 when it leaves or reloads the game scene.
// Main thread only.
class GameStats {
  public:
    static constexpr int SCORE_MULTIPLIER = 10;

    // The game scene's GameStats, held by its GameSession. Outside a game scene (no GameSession
    // published) it stops the program with a message, as an absent handle does: code that may
    // run there asks engine::Instance<GameSession>() first.
    static GameStats& Instance();

    // Points of the game in progress. Pieces add to it directly when they leave the board.
    int playerScore = 0;

    // Adds amount x SCORE_MULTIPLIER to the score; the score line is not refreshed.
    void IncrementPlayerScore(int amount);
    // Sets the score to 0.
    void ResetPlayerScore();
    // The score.
    int GetPlayerScore() const { return playerScore; }
    // "PlayerScore: <score>\n".
    std::string PrintGameStats() const;

    // What the game in progress has done beyond its score, for the statistics.
    struct GameRecord {
        int merges = 0;
        int longestChain = 0;  // most merging passes of one cascade
        int bombsUsed = 0;     // bombs of the stock dropped on the board
        int powerupsUsed = 0;  // dealt power-ups (a dealt bomb too) dropped on the board
    };
    GameRecord record;
    // Counts a merge that is pass number chain of its cascade (1 for the first).
    void RecordMerge(int chain);
    // Counts a tool dropped on the board: a bomb of the stock, or a dealt power-up.
    void RecordToolUsed(bool bombFromStock);
    // A new game: the record back to nothing.
    void ResetRecord() { record = {}; }
};

}  // namespace Velmora::Tessaly
