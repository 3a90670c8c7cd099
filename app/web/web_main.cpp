// The game in a browser page: the web backend, the store in local storage, the page's services,
// the game's scenes, and the requestAnimationFrame loop.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/web/page_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_services.h"

#include "app/web/demo_scene.h"
#include "app/web/game_state.h"
#include "scenes/scenes.h"

namespace {

// clang-format off
EM_JS(char*, tw_requested_scene, (), {
    var scene = new URLSearchParams(location.search).get("scene") || "";
    var size = lengthBytesUTF8(scene) + 1;
    var out = _malloc(size);
    stringToUTF8(scene, out, size);
    return out;
});
// clang-format on

// Everything lives as long as the page: main returns to the browser's event loop and the
// runtime stays alive, so nothing here may be destroyed at the end of main.
struct Page {
    engine::web::WebBackend backend;
    std::unique_ptr<engine::Engine> engine;
    engine::web::WebSystem system;
    engine::web::WebShare share{system};
    engine::web::WebNotifications notifications;
    engine::web::WebAnalytics analytics;
    std::unique_ptr<engine::web::WebLoop> loop;
};

// The scene named by the page's address (?scene=NAME), or empty.
std::string RequestedScene() {
    char* raw = tw_requested_scene();
    std::string scene = raw ? raw : "";
    std::free(raw);
    return scene;
}

}  // namespace

int main() {
    auto* page = new Page();
    engine::EngineOptions options;
    options.seed = engine::web::RandomSeed();
    options.prefs = std::make_unique<engine::Prefs>("prefs.db");
    page->engine = std::make_unique<engine::Engine>(page->backend, std::move(options));
    engine::Engine& engine = *page->engine;

    engine::Services& services = engine.services();
    services.system = &page->system;
    services.share = &page->share;
    services.notifications = &page->notifications;
    services.analytics = &page->analytics;

    Velmora::Tessaly::RegisterScenes(engine);
    Velmora::Tessaly::webdemo::RegisterDemoScene(engine);
    // "?scene=WebDemo" opens the backend's own scene instead of the game.
    std::string scene = RequestedScene();
    if (scene.empty() || !engine.HasScene(scene))
        scene = "GameScene";
    if (!engine.LoadSceneNow(scene)) {
        engine::Log::Error("Start: the scene " + scene + " could not be loaded");
        return 1;
    }
    page->loop = std::make_unique<engine::web::WebLoop>(engine, page->backend);
    Velmora::Tessaly::web::ExposePageState(engine, page->backend, *page->loop,
                                           [](nlohmann::json& state) {
                                               Velmora::Tessaly::web::DescribeGame(state);
                                               Velmora::Tessaly::webdemo::DescribeDemo(state);
                                           });
    page->loop->Start();
    engine::Log::Info("Start: the game runs in the page");
    return 0;
}
