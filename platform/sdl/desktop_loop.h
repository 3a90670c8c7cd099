// The desktop game's run loop: a window, the engine on the real clock, and an idle that sleeps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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
    // The folder holding art/ and sounds/; empty: the game's data folder (engine::AssetDir).
    std::filesystem::path assetDir;
    uint64_t seed = 1;
    std::string scene = "GameScene";
    int width = 540, height = 960;
    bool vsync = true;
    std::string renderer;  // an SDL render driver to insist on; empty: the best available
    // When set, the last frame is also drawn off-screen and written there as a PNG file.
    std::filesystem::path screenshot;
    // The file that keeps the window's size and position across starts (window_place.h): read by
    // OpenWindow, written when RunLoop ends. Empty: the size above, centred, nothing kept.
    std::filesystem::path placeFile;
    // The data folder in which RunLoop listens for a second copy's call to bring the window to
    // the front (raise_call.h); empty: no listening.
    std::filesystem::path raiseFolder;
    // RunDesktop: registers the scenes and wires the services; runs once the engine exists,
    // before the first scene loads. The system service it sets gets the desktop's clipboard
    // (SdlSystem); without one the game has none.
    std::function<void(Engine&)> setup;
    // Runs before every drawn frame (scripted players of benchmarks and screenshots).
    std::function<void(Engine&, SdlBackend&)> beforeFrame;
};

// Starts SDL's video and opens the game's window with its renderer. Without a display: null,
// after one error line that says so and points to `tessaly sim`.
std::unique_ptr<SdlBackend> OpenWindow(const DesktopOptions& options);

// Runs the loaded scene in the window until the player closes it, or until `frames` /
// `quitAfter` end it; then writes the screenshot when asked and quits the engine (which saves
// the store). Frames follow the real clock with vsync. When nothing animates (no work due, no
// particle playing, no pointer held, and a short grace period after the last activity) the loop
// sleeps until the next event or the next timed work instead of presenting frames. Minimising or
// leaving the window pauses the game. Logs one info line with the time from process start to
// the first presented frame. Returns 0, or 1 when the screenshot could not be written.
int RunLoop(Engine& engine, SdlBackend& backend, const DesktopOptions& options);

// OpenWindow and RunLoop around an engine made here (the store in dataDir, setup registering
// scenes and services, `scene` loaded). Returns 0 on a normal end, 2 without a display, 1 when
// the scene cannot be loaded.
int RunDesktop(const DesktopOptions& options);

// Seconds since this process started (to about 10 ms on Linux; since the program's first static
// initialisation elsewhere).
double SecondsSinceProcessStart();

}  // namespace engine::sdl
