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

  private:
    GameStats() = default;
};

}  // namespace Velmora::Tessaly
