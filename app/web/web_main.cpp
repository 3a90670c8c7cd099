// The game in a browser page: the web backend, the store in local storage, the page's services,
// the game's scenes, and the requestAnimationFrame loop.
#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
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
#include "app/web/page_mirror.h"
#include "flow/language.h"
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

// The start runs in tasks of the page, each short enough not to hold a slow phone's page up for
// long: the engine; the texts; the services; the scene built; its components started, in as
// many tasks as they need; the loop, which draws the first frame at the next animation frame.
// A step answers whether the start goes on to the next step, runs the same one again, or ends.
enum class Step { Next, Again, Failed };

Step StartLoop(Page* page) {
    page->loop = std::make_unique<engine::web::WebLoop>(*page->engine, page->backend);
    Velmora::Tessaly::web::ExposePageState(*page->engine, page->backend, *page->loop,
                                           [](nlohmann::json& state) {
                                               Velmora::Tessaly::web::DescribeGame(state);
                                               Velmora::Tessaly::webdemo::DescribeDemo(state);
                                           });
    // The mirror for screen readers listens from the first frame; the page builds it after.
    Velmora::Tessaly::web::StartPageMirror(*page->engine);
    page->loop->Start();
    engine::Log::Info("Start: the game runs in the page");
    return Step::Next;
}

// The components' Starts, in their order, about kStartSlice of a task each: no frame runs
// before the last of them, so the first frame shows the scene as a one-call start leaves it.
constexpr double kStartSliceMs = 15;

Step StartComponents(Page* page) {
    double until = emscripten_get_now() + kStartSliceMs;
    bool done = page->engine->StartSomeNow([until] { return emscripten_get_now() < until; });
    return done ? Step::Next : Step::Again;
}

Step StartScene(Page* page) {
    engine::Engine& engine = *page->engine;
    Velmora::Tessaly::RegisterScenes(engine);
    Velmora::Tessaly::webdemo::RegisterDemoScene(engine);
    // "?scene=WebDemo" opens the backend's own scene instead of the game.
    std::string scene = UrlParameter("scene");
    if (scene != Velmora::Tessaly::webdemo::kDemoScene)
        scene = "GameScene";
    if (!engine.BuildSceneNow(scene)) {
        engine::Log::Error("Start: the scene could not be loaded");
        return Step::Failed;
    }
    return Step::Next;
}

Step StartServices(Page* page) {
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
    return Step::Next;
}

// The words of the board and the moves of one language that the page has fetched and not yet
// handed over (platform/web/split_texts.cmake): its name, a line break, its lines; null when none
// waits.
// clang-format off
EM_JS(char*, tw_take_words, (), {
    var words = Module.tessaly.words || {};
    var taken = Module.tessaly.wordsTaken = Module.tessaly.wordsTaken || {};
    for (var name in words)
        if (!taken[name]) {
            taken[name] = true;
            var text = name + "\n" + words[name];
            var size = lengthBytesUTF8(text) + 1;
            var p = _malloc(size);
            stringToUTF8(text, p, size);
            return p;
        }
    return 0;
});
// clang-format on

// Puts the words the page fetched back at the end of their language's file, which the game reads
// when it first shows that language (a language it shows already keeps its English words).
void TakeWords() {
    while (char* raw = tw_take_words()) {
        std::string taken(raw);
        std::free(raw);
        const size_t cut = taken.find('\n');
        const std::string name = taken.substr(0, cut);
        std::optional<Velmora::Tessaly::Language> language = Velmora::Tessaly::ParseLanguage(name);
        if (cut == std::string::npos || !language ||
            Velmora::Tessaly::LanguageName(*language) != name)
            continue;  // only the game's own language names make a file name
        const std::string path = (engine::AssetDir() / "i18n" / (name + ".txt")).string();
        if (FILE* file = std::fopen(path.c_str(), "ab")) {
            // From the line break on: the words start on a line of their own.
            std::fwrite(taken.data() + cut, 1, taken.size() - cut, file);
            std::fclose(file);
        } else {
            engine::Log::Error("Texts: " + path + " could not take its words of the board");
        }
    }
}

// Only the fallback's texts and those of the language shown are parsed: the others when the
// player switches to them.
Step StartTexts(Page* page) {
    TakeWords();
    engine::LocalizationOptions texts;
    texts.readAllAtStart = false;
    texts.dir = engine::AssetDir() / "i18n";
    texts.requiredKeys.assign(Velmora::Tessaly::TextKeys::All.begin(),
                              Velmora::Tessaly::TextKeys::All.end());
    page->localization = std::make_unique<engine::LocalLocalization>(texts);
    return Step::Next;
}

// The steps after main, in order; each runs in a task of its own, and one that fails ends the
// start.
constexpr Step (*kStartSteps[])(Page*) = {StartTexts, StartServices, StartScene, StartComponents,
                                          StartLoop};
Page* g_page = nullptr;
size_t g_nextStep = 0;

// The next step of the start in a task of the page's own (tessaly_start_step): a message to
// the page itself, which the browser does not hold back as it holds back a chain of timers
// (4 ms each after the fifth).
// clang-format off
EM_JS(void, tw_next_task, (), {
    if (!Module.tessalyStartPort) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() { Module._tessaly_start_step(); };
        Module.tessalyStartPort = channel.port2;
    }
    Module.tessalyStartPort.postMessage(0);
});
// clang-format on

}  // namespace

// The page fetched a language's words of the board and the moves.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaly_words() {
    TakeWords();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tessaly_start_step() {
    if (!g_page || g_nextStep >= std::size(kStartSteps))
        return;
    Step step = kStartSteps[g_nextStep](g_page);
    if (step == Step::Failed)
        return;
    if (step == Step::Next)
        ++g_nextStep;
    if (g_nextStep < std::size(kStartSteps))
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
