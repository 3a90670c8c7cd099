// Running the game for a player: the desktop window when this build has one.
#include <chrono>
#include <string>

#include "app/app_options.h"
#include "platform/data_dir.h"
#include "platform/log.h"

#if TESSALY_HAS_SDL
#include "platform/sdl/desktop_loop.h"
#include "scenes/scenes.h"
#endif

namespace tessaly_app {

int RunPlay(const AppOptions& options) {
#if TESSALY_HAS_SDL
    engine::sdl::DesktopOptions desktop;
    desktop.frames = options.frames;
    desktop.quitAfter = options.quitAfter;
    desktop.dataDir = engine::DataDir(options.dataDir);
    desktop.seed =
        options.seedGiven
            ? options.seed
            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    desktop.scene = "GameScene";
    desktop.setup = [](engine::Engine& engine) { Velmora::Tessaly::RegisterScenes(engine); };
    return engine::sdl::RunDesktop(desktop);
#else
    (void)options;
    engine::Log::Error(
        "This build has no desktop window (it was built without SDL2); run "
        "`tessaly sim` to play without one");
    return 2;
#endif
}

}  // namespace tessaly_app
