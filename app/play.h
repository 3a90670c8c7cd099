// `tessaly` (play): the game in a desktop window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Velmora::Tessaly {

struct PlayOptions {
    int frames = 0;                    // end after this many frames, run back to back (0: no limit)
    double quitAfter = 0;              // end after this many seconds (0: no limit)
    std::filesystem::path dataDir;     // the store and log; empty: in memory, no log file
    std::filesystem::path assetDir;    // art/ and sounds/; empty: found by the program
    std::filesystem::path screenshot;  // write the last frame there as PNG
    uint64_t seed = 0;                 // 0: a seed from the clock
    bool vsync = true;
    std::string renderer;  // an SDL render driver to insist on
};

// Opens the window and runs the game scene until the player quits or the options end it.
// Returns the process's exit code: 0 normally, 2 without a display or without the desktop
// backend in this build (both say so in one line and point to `tessaly sim`), 1 otherwise.
int Play(const PlayOptions& options);

}  // namespace Velmora::Tessaly
