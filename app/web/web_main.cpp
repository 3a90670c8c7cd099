// The game in a browser page: the web backend, the store in local storage, the page's services,
// the game's scenes, and the requestAnimationFrame loop.
#include <emscripten.h>

#include <memory>

#include "app/web/page_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_services.h"

#if __has_include("scenes/scenes.h")
#include "scenes/scenes.h"
#define TESSALY_WEB_GAME 1
#else
#include "app/web/demo_scene.h"
#define TESSALY_WEB_GAME 0
#endif

namespace {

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

#if TESSALY_WEB_GAME
    Velmora::Tessaly::RegisterScenes(engine);
    Velmora::Tessaly::web::GameDescriber describe = {};
#else
    Velmora::Tessaly::webdemo::RegisterDemoScene(engine);
    Velmora::Tessaly::web::GameDescriber describe = Velmora::Tessaly::webdemo::DescribeDemo;
#endif
    if (!engine.LoadSceneNow("GameScene")) {
        engine::Log::Error("Start: the game scene could not be loaded");
        return 1;
    }
    page->loop = std::make_unique<engine::web::WebLoop>(engine, page->backend);
    Velmora::Tessaly::web::ExposePageState(engine, page->backend, *page->loop, describe);
    page->loop->Start();
    engine::Log::Info("Start: the game runs in the page");
    return 0;
}
