/*
 * Answers the page's questions about the running game as JSON text. ExposePageState stores the
 * engine, backend, loop and describer in one static hook, and the functions exported to the page
 * read through it; before that call they answer with an empty object or "null". PageState collects
 * the general part and then lets the describer add the game's own. Texts built for the page go
 * through one shared buffer, so a caller has to copy an answer before asking again.
 */
#include "app/web/page_state.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "core/sim_tags.h"
#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_loop.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly::web {

namespace {

// The pointers are not owned, so what they point to must outlive every call from the page. They
// are set together, which is why testing engine alone is enough before using backend or loop.
struct Hook {
    engine::Engine* engine = nullptr;
    engine::web::WebBackend* backend = nullptr;
    engine::web::WebLoop* loop = nullptr;
    GameDescriber describe;
};

Hook& TheHook() {
    static Hook hook;
    return hook;
}

// The axis-aligned bounds of the object on the canvas, origin upper left.
nlohmann::json RectOf(const engine::GameObject& obj, int screenHeight) {
    // The minimum and maximum over all corners also hold for a turned object, whose first corner
    // need not be the lowest or leftmost.
    auto corners = obj.transform().GetWorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // World y grows upward and canvas y downward, so the top edge comes from maxY: with a screen
    // height of 800 and corners from 600 to 700, y is 100 and height is 100.
    return {{"x", minX},
            {"y", static_cast<float>(screenHeight) - maxY},
            {"width", maxX - minX},
            {"height", maxY - minY}};
}

// Keeps the text alive after the exported function returns. The buffer is shared, so a pointer got
// from tessaly_state no longer holds after a call that stores a rectangle or a text.
const char* Hold(std::string text) {
    static std::string held;
    held = std::move(text);
    return held.c_str();
}

}  // namespace

nlohmann::json CanvasRect(const engine::GameObject& obj) {
    Hook& hook = TheHook();
    // Without a registered backend the height counts as 0, so y comes out as minus maxY instead of
    // a canvas position.
    return RectOf(obj, hook.backend ? hook.backend->ScreenHeight() : 0);
}

void ExposePageState(engine::Engine& engine, engine::web::WebBackend& backend,
                     engine::web::WebLoop& loop, GameDescriber describe) {
    TheHook() = {&engine, &backend, &loop, std::move(describe)};
}

nlohmann::json PageState() {
    Hook& hook = TheHook();
    nlohmann::json state = nlohmann::json::object();
    if (!hook.engine)
        return state;
    engine::Engine& e = *hook.engine;
    int height = hook.backend->ScreenHeight();
    state["scene"] = e.sceneName();
    state["frame"] = e.time().frameCount;
    state["framesDrawn"] = hook.backend->framesRendered();
    state["framesPainted"] = hook.backend->framesPainted();
    state["time"] = e.time().unscaledTime;
    state["idle"] = hook.loop->idle();
    state["paused"] = e.applicationPaused();
    state["soundsPlaying"] = hook.backend->webAudio().Playing();
    state["screen"] = {{"width", hook.backend->ScreenWidth()},
                       {"height", height},
                       {"dragThreshold", e.input().dragThreshold}};
    nlohmann::json panels = nlohmann::json::array();
    nlohmann::json controls = nlohmann::json::object();
    // Inactive panels and controls are left out. Panels form a list in visiting order, while
    // controls are keyed by id, so of two active controls with the same id the later one visited
    // stays.
    e.ForEachObject([&](engine::GameObject& obj) {
        if (auto* panel = obj.GetComponent<PanelId>(); panel && obj.activeInHierarchy())
            panels.push_back(panel->id);
        if (auto* control = obj.GetComponent<ControlId>(); control && obj.activeInHierarchy())
            controls[control->id] = RectOf(obj, height);
    });
    state["panels"] = panels;
    state["controls"] = controls;
    // Runs last, so a key the describer sets replaces one of the same name above. Calling an empty
    // std::function would throw, hence the test.
    if (hook.describe)
        hook.describe(state);
    return state;
}

}  // namespace Velmora::Tessaly::web

extern "C" {

// The state as JSON text; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tessaly_state() {
    // Stored text may hold bytes that are not UTF-8: they read as U+FFFD, never as an exception.
    return Velmora::Tessaly::web::Hold(Velmora::Tessaly::web::PageState().dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The rectangle of the first object of that name (active or not) as JSON, or "null".
EMSCRIPTEN_KEEPALIVE const char* tessaly_rect(const char* name) {
    auto& hook = Velmora::Tessaly::web::TheHook();
    if (!hook.engine || !name)
        return "null";
    engine::GameObject* obj = hook.engine->Find(name);
    if (!obj)
        return "null";
    nlohmann::json rect = Velmora::Tessaly::web::RectOf(*obj, hook.backend->ScreenHeight());
    // Lets the page tell a hidden object's rectangle from a visible one's, as the lookup does not
    // filter by activity.
    rect["active"] = obj->activeInHierarchy();
    // Holds only numbers, a bool and plain ASCII keys, so it needs no handler for invalid UTF-8.
    return Velmora::Tessaly::web::Hold(rect.dump());
}

// The text of the first object of that name that has a Text, as JSON, or "null".
EMSCRIPTEN_KEEPALIVE const char* tessaly_text(const char* name) {
    auto& hook = Velmora::Tessaly::web::TheHook();
    if (!hook.engine || !name)
        return "null";
    engine::GameObject* obj = hook.engine->Find(name);
    auto* text = obj ? obj->GetComponent<engine::Text>() : nullptr;
    if (!text)
        return "null";
    // Dumping as JSON puts the text in quotes, so an empty text or one that reads null stays
    // distinct from the bare "null" above.
    return Velmora::Tessaly::web::Hold(
        nlohmann::json(text->text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
}
