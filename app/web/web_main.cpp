// The game in a browser page: the web backend, the store in local storage, the page's services,
// the game's scenes, and the requestAnimationFrame loop.
#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/web/page_state.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_services.h"

#include "app/game_app.h"
#include "app/web/demo_scene.h"
#include "app/web/game_state.h"

namespace {

// clang-format off
EM_JS(char*, tw_url_parameter, (const char* name), {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    stringToUTF8(value, out, size);
    return out;
});
// clang-format on

// Everything lives as long as the page: main returns to the browser's event loop and the
// runtime stays alive, so nothing here may be destroyed at the end of main.
struct Page {
    engine::web::WebBackend backend;
    std::unique_ptr<tessaly_app::GameApp> app;
    engine::web::WebSystem system;
    engine::web::WebShare share{system};
    engine::web::WebNotifications notifications;
    engine::web::WebAnalytics analytics;
    std::unique_ptr<engine::web::WebLoop> loop;
};

// The value of a parameter of the page's address (?scene=WebDemo&seed=7), or empty.
std::string UrlParameter(const char* name) {
    char* raw = tw_url_parameter(name);
    std::string value = raw ? raw : "";
    std::free(raw);
    return value;
}

// The seed of the game: ?seed=N replays a game exactly; otherwise a new one every visit.
uint64_t Seed() {
    std::string text = UrlParameter("seed");
    uint64_t seed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        if (!text.empty())
            engine::Log::Error("Start: ignoring the seed " + text + " (not a whole number)");
        return engine::web::RandomSeed();
    }
    return seed;
}

}  // namespace

int main() {
    auto* page = new Page();
    // The same wiring as the desktop game; the store lives in local storage ("tessaly.prefs").
    tessaly_app::GameAppOptions options;
    options.dataDir = "/";
    options.seed = Seed();
    page->app = std::make_unique<tessaly_app::GameApp>(page->backend, options);
    engine::Engine& engine = page->app->engine();

    engine::Services& services = engine.services();
    services.system = &page->system;
    services.share = &page->share;
    services.notifications = &page->notifications;
    services.analytics = &page->analytics;

    Velmora::Tessaly::webdemo::RegisterDemoScene(engine);
    // "?scene=WebDemo" opens the backend's own scene instead of the game.
    std::string scene = UrlParameter("scene");
    bool loaded = scene == Velmora::Tessaly::webdemo::kDemoScene ? engine.LoadSceneNow(scene)
                                                                 : page->app->LoadGame();
    if (!loaded) {
        engine::Log::Error("Start: the scene could not be loaded");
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
