// `tessaly sim`: scenario files and bots on the real game, headless.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tessaly_app {

struct SimOptions {
    std::string scenario;  // a file, or "-" for standard input
    std::string bot;       // "random" or "greedy"; empty for a scenario run
    int games = 1;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;  // none: a fresh temporary folder
};

// Runs a scenario or the bots; returns the exit code: 0 done, 2 for a malformed line or an
// unknown command (with a message naming the line), 1 when the run could not start.
int RunSim(const SimOptions& options);

}  // namespace tessaly_app
