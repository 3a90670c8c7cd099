#include "app/play.h"

#include <chrono>

#include "platform/log.h"

#if TESSALY_HAS_SDL
#include "platform/sdl/desktop_loop.h"
#if __has_include("scenes/scenes.h")
#include "scenes/scenes.h"
#define TESSALY_HAS_GAME_SCENE 1
#else
#include "platform/sdl/demo_scene.h"
#endif
#endif

namespace Velmora::Tessaly {

int Play(const PlayOptions& options) {
#if TESSALY_HAS_SDL
    engine::sdl::DesktopOptions desktop;
    desktop.frames = options.frames;
    desktop.quitAfter = options.quitAfter;
    desktop.dataDir = options.dataDir;
    desktop.assetDir = options.assetDir;
    desktop.screenshot = options.screenshot;
    desktop.vsync = options.vsync;
    desktop.renderer = options.renderer;
    desktop.seed =
        options.seed != 0
            ? options.seed
            : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
#if TESSALY_HAS_GAME_SCENE
    desktop.scene = "GameScene";
    desktop.setup = [](engine::Engine& engine) { RegisterScenes(engine); };
#else
    desktop.scene = "DemoScene";
    desktop.setup = [](engine::Engine& engine) { engine::sdl::RegisterDemoScene(engine); };
#endif
    return engine::sdl::RunDesktop(desktop);
#else
    (void)options;
    engine::Log::Error(
        "This build has no desktop window (built without SDL2); run `tessaly sim` "
        "to play without one");
    return 2;
#endif
}

}  // namespace Velmora::Tessaly
