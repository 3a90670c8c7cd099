// The command line's options, shared by the ways the program runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tessaly_app {

struct AppOptions {
    std::optional<std::filesystem::path> dataDir;  // --data-dir
    uint64_t seed = 0;                             // --seed; 0 means a seed from the clock
    bool seedGiven = false;
    int frames = 0;        // --frames: stop after this many frames (0: run until closed)
    double quitAfter = 0;  // --quit-after: stop after this many seconds (0: run until closed)
    bool verbose = false;  // --verbose: information lines on the terminal too, not only errors
};

// Runs the game for a player (the desktop window when there is one).
int RunPlay(const AppOptions& options);

}  // namespace tessaly_app
