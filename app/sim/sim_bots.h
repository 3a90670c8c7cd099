// Bots that play whole games through the simulator's pointer input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

namespace tessaly_app::sim {

// Plays `games` games with the bot ("random" or "greedy"); game i (from 0) runs on seed + i, so
// `--games 1 --seed <seed + i>` replays it alone. Writes one JSON line per game and a summary
// line to out; returns the exit code (2 for an unknown bot).
int RunBots(const std::string& bot, int games, uint64_t seed, const std::filesystem::path& dataDir,
            std::ostream& out);

}  // namespace tessaly_app::sim
