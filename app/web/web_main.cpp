// The game in a browser page: the web backend, the store in local storage, the page's services,
// the game's scenes, and the requestAnimationFrame loop.
#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "app/web/page_state.h"
#include "platform/asset_dir.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/settings.h"
#include "platform/sim/ad_network.h"
#include "platform/sim/local_localization.h"
#include "platform/sim/local_review.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_loop.h"
#include "platform/web/web_services.h"
#include "scenes/flow_areas.h"
#include "scenes/scenes.h"
#include "scenes/services_area.h"

#include "app/web/demo_scene.h"
#include "app/web/game_state.h"
#include "flow/text_keys.h"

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
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::LocalLocalization> localization;
    std::unique_ptr<engine::LocalReviewService> review;
    std::unique_ptr<engine::LocalAdNetwork> ads;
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

// The start runs in five tasks of the page, each short enough not to hold a slow phone's page
// up for long: the engine; the texts of every language; the services; the scene; the loop,
// which draws the first frame at the next animation frame.
bool StartLoop(Page* page) {
    page->loop = std::make_unique<engine::web::WebLoop>(*page->engine, page->backend);
    Velmora::Tessaly::web::ExposePageState(*page->engine, page->backend, *page->loop,
                                           [](nlohmann::json& state) {
                                               Velmora::Tessaly::web::DescribeGame(state);
                                               Velmora::Tessaly::webdemo::DescribeDemo(state);
                                           });
    page->loop->Start();
    engine::Log::Info("Start: the game runs in the page");
    return true;
}

bool StartScene(Page* page) {
    engine::Engine& engine = *page->engine;
    Velmora::Tessaly::RegisterScenes(engine);
    Velmora::Tessaly::webdemo::RegisterDemoScene(engine);
    // "?scene=WebDemo" opens the backend's own scene instead of the game.
    std::string scene = UrlParameter("scene");
    if (scene != Velmora::Tessaly::webdemo::kDemoScene)
        scene = "GameScene";
    if (!engine.LoadSceneNow(scene)) {
        engine::Log::Error("Start: the scene could not be loaded");
        return false;
    }
    return true;
}

bool StartServices(Page* page) {
    engine::Engine& engine = *page->engine;
    page->review = std::make_unique<engine::LocalReviewService>(engine);
    page->review->onCardShown = Velmora::Tessaly::TagReviewCard;

    // The local ad network plays its video card in the page as on the desktop.
    engine::AdNetworkOptions adOptions;
    adOptions.applicationId = engine::Settings::Game().Get(engine::setting::kAdApplicationId);
    page->ads = std::make_unique<engine::LocalAdNetwork>(engine, adOptions);
    page->ads->onCardShown = Velmora::Tessaly::TagAdCard;

    engine::Services& services = engine.services();
    services.ads = page->ads.get();
    services.localization = page->localization.get();
    services.review = page->review.get();
    services.system = &page->system;
    services.share = &page->share;
    services.notifications = &page->notifications;
    services.analytics = &page->analytics;
    return true;
}

bool StartTexts(Page* page) {
    engine::LocalizationOptions texts;
    texts.dir = engine::AssetDir() / "i18n";
    texts.requiredKeys.assign(Velmora::Tessaly::TextKeys::All.begin(),
                              Velmora::Tessaly::TextKeys::All.end());
    page->localization = std::make_unique<engine::LocalLocalization>(texts);
    return true;
}

// The steps after main, in order; each runs in a task of its own, and one that fails ends the
// start.
constexpr bool (*kStartSteps[])(Page*) = {StartTexts, StartServices, StartScene, StartLoop};
Page* g_page = nullptr;
size_t g_nextStep = 0;

// The next step of the start in a task of the page's own (tessaly_start_step).
// clang-format off
EM_JS(void, tw_next_task, (), {
    setTimeout(function() { Module._tessaly_start_step(); }, 0);
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tessaly_start_step() {
    if (!g_page || g_nextStep >= std::size(kStartSteps))
        return;
    if (kStartSteps[g_nextStep++](g_page) && g_nextStep < std::size(kStartSteps))
        tw_next_task();
}

int main() {
    auto* page = new Page();
    // The wiring of the desktop game (app/game_app.cpp, app/service_kit.cpp) with the browser's
    // services where the desktop's need processes, files or SQLite. The read-only data is built
    // into the program as /data.
    engine::SetAssetDir("/data");
    engine::EngineOptions options;
    options.seed = Seed();
    options.prefs = std::make_unique<engine::Prefs>("/prefs.sqlite3");  // "tessaly.prefs"
    page->engine = std::make_unique<engine::Engine>(page->backend, std::move(options));
    g_page = page;
    tw_next_task();
    return 0;
}
