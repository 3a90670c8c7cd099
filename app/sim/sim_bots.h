// Bots that play whole games through the simulator's pointer input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/sim/sim_main.h"

namespace tessaly_app::sim {

// Plays options.games games with options.bot ("random" or "greedy"); game i (from 0) runs on
// seed + i, so `--games 1 --seed <seed + i>` replays it alone. Writes one JSON line per game and
// a summary line to out; returns the exit code (2 for an unknown bot, 3 when options.check finds
// an invariant broken, which is reported on standard error with the game and its seed).
int RunBots(const SimOptions& options, const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace tessaly_app::sim
