// The score of the game in progress, held for the whole process.
#pragma once

#include <string>

namespace Velmora::Tessaly {

// Belongs to no scene, so the score outlives scene loads; the interface sets it back to 0 when
// it leaves or reloads the game scene. Main thread only.
class GameStats {
  public:
    static constexpr int SCORE_MULTIPLIER = 10;

    // The single instance, created on first use.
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

  private:
    GameStats() = default;
};

}  // namespace Velmora::Tessaly
