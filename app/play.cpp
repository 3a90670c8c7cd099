// Running the game for a player. Until the desktop window exists, the engine runs headless.
#include <cstdio>
#include <string>

#include "app/app_options.h"
#include "platform/data_dir.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace tessaly_app {

int RunPlay(const AppOptions& options) {
    std::filesystem::path dataDir = engine::DataDir(options.dataDir);
    engine::Log::OpenFile(dataDir);
    engine::HeadlessBackend backend;
    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seedGiven ? options.seed : 1;
    engineOptions.prefs = std::make_unique<engine::Prefs>(dataDir / "prefs.sqlite3");
    engine::Engine engine(backend, std::move(engineOptions));
    engine.RegisterScene("Empty", [](engine::Engine&) {});
    engine.LoadSceneNow("Empty");
    int frames = options.frames > 0 ? options.frames : 60;
    for (int i = 0; i < frames; ++i)
        engine.Frame(1.0f / 60.0f);
    engine.Quit();
    std::printf("tessaly: no game scene yet; ran an empty scene for %d frames\n", frames);
    return 0;
}

}  // namespace tessaly_app
