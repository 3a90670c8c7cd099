// The desktop game's run loop: a window, the engine on the real clock, and an idle that sleeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace engine::sdl {

class SdlBackend;

struct DesktopOptions {
    // Ends the game after this many frames, run back to back (0: no limit).
    int frames = 0;
    // Ends the game after this many seconds (0: no limit).
    double quitAfter = 0;
    // The folder of the store (prefs.sqlite3) and the log file; empty: a store in memory and no
    // log file.
    std::filesystem::path dataDir;
    // The folder holding art/ and sounds/; empty: found next to the program or in the sources.
    std::filesystem::path assetDir;
    uint64_t seed = 1;
    std::string scene = "GameScene";
    int width = 540, height = 960;
    bool vsync = true;
    std::string renderer;  // an SDL render driver to insist on; empty: the best available
    // When set, the last frame is also drawn off-screen and written there as a PNG file.
    std::filesystem::path screenshot;
    // Registers the scenes and wires the services; runs once the engine exists, before the
    // first scene loads. Without a system service of its own the desktop's is used.
    std::function<void(Engine&)> setup;
    // Runs before every drawn frame (scripted players of benchmarks and screenshots).
    std::function<void(Engine&, SdlBackend&)> beforeFrame;
};

// Runs the game in a window until the player closes it, or until `frames` / `quitAfter` end it.
// Frames follow the real clock with vsync. When nothing animates (no pending work due, no
// particle playing, no pointer held, and a short grace period after the last activity) the loop
// sleeps until the next event or the next timed work instead of presenting frames. Minimising or
// leaving the window pauses the game; quitting saves the store. Logs one info line with the
// time from process start to the first presented frame. Returns 0 on a normal end, 2 when there
// is no display (saying so in one line, pointing to `tessaly sim`), 1 on other failures.
int RunDesktop(const DesktopOptions& options);

// The folder of art/ and sounds/: the given one, else $TESSALY_ASSETS, else data/ next to the
// program or one level up, else the source tree's data/. Empty when none holds art/.
std::filesystem::path FindAssetDir(const std::filesystem::path& given = {});

// Seconds since this process started (to about 10 ms on Linux; since the program's first static
// initialisation elsewhere).
double SecondsSinceProcessStart();

}  // namespace engine::sdl
