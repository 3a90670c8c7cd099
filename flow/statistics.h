// The player's statistics over every game: kept in the store, added to at each game over.
#pragma once

#include <string>
#include <vector>

#include "core/game_stats.h"

namespace engine {
class Prefs;
}

namespace Velmora::Tessaly {

// The figures as the store holds them. Every figure only grows, except through Reset (and the
// list of recent scores, which keeps the latest kRecentGames).
struct PlayStatistics {
    static constexpr int kRecentGames = 20;

    int gamesPlayed = 0;
    int bestScore = 0;
    int highestLevel = 0;  // level number 1..7 of the highest piece ever reached; 0 before a game
    int merges = 0;
    int longestChain = 0;
    int bombsUsed = 0;
    int powerupsUsed = 0;
    int secondsPlayed = 0;
    std::vector<int> recentScores;  // oldest first, at most kRecentGames

    // The figures in prefs; a damaged entry of the recent scores is left out with one error line,
    // or, when damaged is given, without a line: *damaged then gets the damaged text ("" when
    // none), for a caller that says it once however often it reads.
    static PlayStatistics Load(const engine::Prefs& prefs, std::string* damaged = nullptr);
    // Writes every figure to prefs (without saving the store).
    void Store(engine::Prefs& prefs) const;
    // Adds a finished game: its score, highest level number and record.
    void AddGame(int score, int level, const GameStats::GameRecord& record);
    // The average of the recent scores, rounded to the nearest point; 0 with none.
    int AverageOfRecent() const;
    // Removes every figure from prefs; "TopScore" stays.
    static void Reset(engine::Prefs& prefs);
    // Adds seconds of play to the stored time.
    static void AddSeconds(engine::Prefs& prefs, int seconds);
};

// What counts as time played: the real time between frames (with the game in front: nothing
// runs while it is in the background), until the player has been idle for kIdleCutoff (five
// minutes without a press or a key); the time after that counts again from the next one.
class PlayClock {
  public:
    static constexpr double kIdleCutoff = 300;

    // A frame came `seconds` of real time after the last one; `input`: the player pressed,
    // held the pointer or typed in it (the gap before the frame was still idle). Returns the
    // seconds of it played.
    double Frame(double seconds, bool input);
    // The player is there now (the game was opened or brought back to the front).
    void Active() { sinceInput_ = 0; }

  private:
    double sinceInput_ = 0;
};

// seconds as "h:mm:ss" ("0:00:00", "12:03:09").
std::string FormatDuration(int seconds);

}  // namespace Velmora::Tessaly
