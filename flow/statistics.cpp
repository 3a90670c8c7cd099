/*
 * Keeps the lifetime figures in the prefs, one key for each, with the recent scores as
 * comma-separated text. Load builds a value from the store and brings odd numbers back into range,
 * AddGame changes that value alone, and Store writes it back, so a finished game takes the three
 * in that order. Adding seconds and resetting bypass the value and work on the prefs directly. The
 * play clock only measures time and leaves storing it to its caller.
 */
#include "flow/statistics.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "core/store_keys.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace Velmora::Tessaly {

namespace {

constexpr std::string_view kGames = StoreKeys::StatsGamesPlayed;
constexpr std::string_view kBest = StoreKeys::StatsBestScore;
constexpr std::string_view kLevel = StoreKeys::StatsHighestLevel;
constexpr std::string_view kMerges = StoreKeys::StatsMerges;
constexpr std::string_view kChain = StoreKeys::StatsLongestChain;
constexpr std::string_view kBombs = StoreKeys::StatsBombsUsed;
constexpr std::string_view kPowerups = StoreKeys::StatsPowerupsUsed;
constexpr std::string_view kSeconds = StoreKeys::StatsSecondsPlayed;
constexpr std::string_view kRecent = StoreKeys::StatsRecentScores;

// The figures only ever grow (until a reset deletes them): a save keeps the larger of the stored
// and this run's value, so a second copy of the game on the same store never sets them back.
void DeclareGrowingFigures() {
    // The recent scores are not declared: they are text, and old entries drop out of them.
    for (std::string_view key :
         {kGames, kBest, kLevel, kMerges, kChain, kBombs, kPowerups, kSeconds})
        engine::Prefs::DeclareGrowing(key);
}

// a + b, held at INT_MAX instead of wrapping.
int Added(int a, int b) {
    // Summed in 64 bits, so the addition itself cannot overflow: INT_MAX + 1 gives 2147483648,
    // which is held at 2147483647. A negative sum becomes 0.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

// Reads "120,x,45" as {120, 45} and marks the text damaged. Empty text gives an empty list and no
// damage.
std::vector<int> ParseScores(const std::string& text, std::string* damagedText) {
    std::vector<int> scores;
    bool damaged = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        int value = 0;
        auto [ptr, error] = std::from_chars(text.data() + start, text.data() + end, value);
        // The number must fill its whole entry: in "12a" parsing stops at the letter, short of the
        // end, so the entry is left out. An empty entry, a negative number or one too large for an
        // int is left out as well.
        if (error == std::errc() && ptr == text.data() + end && value >= 0)
            scores.push_back(value);
        else
            damaged = true;
        // After the last entry end is the text's size, so start passes it and the loop ends.
        start = end + 1;
    }
    if (damagedText)
        *damagedText = damaged ? text : std::string();
    else if (damaged)
        engine::Log::Error("Statistics: left out damaged entries of the recent scores: " + text);
    // The oldest scores stand first, so the surplus goes from the front: of 23 entries the first 3
    // are dropped.
    if (scores.size() > PlayStatistics::kRecentGames)
        scores.erase(scores.begin(),
                     scores.end() - static_cast<long>(PlayStatistics::kRecentGames));
    return scores;
}

}  // namespace

PlayStatistics PlayStatistics::Load(const engine::Prefs& prefs, std::string* damaged) {
    DeclareGrowingFigures();
    // A missing or negative figure reads as 0.
    auto read = [&](std::string_view key) { return std::max(0, prefs.GetInt(key, 0)); };
    PlayStatistics s;
    s.gamesPlayed = read(kGames);
    s.bestScore = read(kBest);
    s.highestLevel = std::min(7, read(kLevel));
    s.merges = read(kMerges);
    s.longestChain = read(kChain);
    s.bombsUsed = read(kBombs);
    s.powerupsUsed = read(kPowerups);
    s.secondsPlayed = read(kSeconds);
    s.recentScores = ParseScores(prefs.GetString(kRecent, ""), damaged);
    return s;
}

void PlayStatistics::Store(engine::Prefs& prefs) const {
    // Declared here as well, so that Store does not depend on an earlier Load.
    DeclareGrowingFigures();
    prefs.SetInt(kGames, gamesPlayed);
    prefs.SetInt(kBest, bestScore);
    prefs.SetInt(kLevel, highestLevel);
    prefs.SetInt(kMerges, merges);
    prefs.SetInt(kChain, longestChain);
    prefs.SetInt(kBombs, bombsUsed);
    prefs.SetInt(kPowerups, powerupsUsed);
    prefs.SetInt(kSeconds, secondsPlayed);
    std::string recent;
    // The comma goes before each score except the first, giving "120,45" for {120, 45}, the form
    // ParseScores reads.
    for (int score : recentScores)
        recent += (recent.empty() ? "" : ",") + std::to_string(score);
    prefs.SetString(kRecent, recent);
}

void PlayStatistics::AddGame(int score, int level, const GameStats::GameRecord& record) {
    gamesPlayed = Added(gamesPlayed, 1);
    bestScore = std::max(bestScore, score);
    // The level is held to at least 1, so one finished game is enough to leave the 0 that means no
    // game yet.
    highestLevel = std::max(highestLevel, std::clamp(level, 1, 7));
    merges = Added(merges, record.merges);
    longestChain = std::max(longestChain, record.longestChain);
    bombsUsed = Added(bombsUsed, record.bombsUsed);
    powerupsUsed = Added(powerupsUsed, record.powerupsUsed);
    // ParseScores leaves out negative entries, so a negative score is listed as 0.
    recentScores.push_back(std::max(0, score));
    if (recentScores.size() > kRecentGames)
        recentScores.erase(recentScores.begin());
}

int PlayStatistics::AverageOfRecent() const {
    if (recentScores.empty())
        return 0;
    long long sum = 0;
    for (int score : recentScores)
        sum += score;
    long long n = static_cast<long long>(recentScores.size());
    // Adding half the count before dividing rounds to nearest: 10 and 11 give (21 + 1) / 2 = 11,
    // while 10, 10 and 11 give (31 + 1) / 3 = 10.
    return static_cast<int>((sum + n / 2) / n);
}

void PlayStatistics::Reset(engine::Prefs& prefs) {
    for (std::string_view key :
         {kGames, kBest, kLevel, kMerges, kChain, kBombs, kPowerups, kSeconds, kRecent})
        prefs.DeleteKey(key);
}

void PlayStatistics::AddSeconds(engine::Prefs& prefs, int seconds) {
    if (seconds <= 0)
        return;
    // Changes the store only. A PlayStatistics loaded earlier still carries the old total, so
    // write the time before loading.
    prefs.SetInt(kSeconds, Added(std::max(0, prefs.GetInt(kSeconds, 0)), seconds));
}

double PlayClock::Frame(double seconds, bool input) {
    seconds = std::max(0.0, seconds);
    // Counts just the part of the frame before the cutoff. After 290 idle seconds a frame of 20
    // counts 10; the next starts at 310, where the negative remainder is clamped to 0. It must be
    // worked out before sinceInput_ changes on the next line.
    const double played = std::clamp(kIdleCutoff - sinceInput_, 0.0, seconds);
    sinceInput_ = input ? 0 : sinceInput_ + seconds;
    return played;
}

std::string FormatDuration(int seconds) {
    seconds = std::max(0, seconds);
    char text[32];
    // 43389 seconds give 12 hours, 723 % 60 = 3 minutes and 9 seconds: "12:03:09". Hours are
    // neither padded nor wrapped into days.
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

}  // namespace Velmora::Tessaly
