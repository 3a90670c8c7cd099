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

    // The figures in prefs; a damaged entry of the recent scores is left out with one error line.
    static PlayStatistics Load(const engine::Prefs& prefs);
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

// seconds as "h:mm:ss" ("0:00:00", "12:03:09").
std::string FormatDuration(int seconds);

}  // namespace Velmora::Tessaly
