#include "app/web/page_mirror.h"

#include <emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/web/page_state.h"
#include "core/access_choices.h"
#include "core/motion.h"
#include "core/sim_tags.h"
#include "core/store_keys.h"
#include "core/theme_choice.h"
#include "flow/announcements.h"
#include "flow/game_view.h"
#include "flow/hints.h"
#include "flow/interface_state.h"
#include "flow/language.h"
#include "flow/move_narrator.h"
#include "flow/text_keys.h"
#include "pieces/keyboard_play.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly::web {

namespace {

struct Mirror {
    engine::Engine* engine = nullptr;
    engine::Connection announced;
    std::vector<std::string> said;  // since the last description
    std::string last;               // the last description sent
};

Mirror& TheMirror() {
    static Mirror mirror;
    return mirror;
}

std::string Text(std::string_view key) {
    const engine::Localization* texts = TheMirror().engine->services().localization;
    return texts ? texts->GetText(key) : std::string(key);
}


// The first text shown in obj or below it, in drawing order.
std::string FirstText(const engine::GameObject& obj) {
    if (auto* text = obj.GetComponent<engine::Text>();
        text && text->enabled() && !text->text.empty() && obj.activeSelf())
        return text->text;
    for (const auto& child : obj.children())
        if (child->activeSelf())
            if (std::string found = FirstText(*child); !found.empty())
                return found;
    return {};
}

// What a control is called: its own label, or for a picture alone the name of what it does.
std::string ControlName(const engine::GameObject& obj, const std::string& id,
                        const GameView& view) {
    struct Named {
        std::string_view id, key;
    };
    static constexpr Named kNames[] = {
        {"options", TextKeys::TxtSetting},     {"access", TextKeys::TxtAccess},
        {"music", TextKeys::NameMusic},        {"sound", TextKeys::NameSound},
        {"facebook", TextKeys::NameFacebook},  {"twitter", TextKeys::NameTwitter},
        {"main-menu", TextKeys::NameMainMenu}, {"reload", TextKeys::NameReload},
        {"play", TextKeys::NamePlay},          {"share-image", TextKeys::NameShareImage},
        {"share-text", TextKeys::TxtInvite},   {"bomb", TextKeys::TxtBomb},
        {"undo", TextKeys::TxtUndo},           {"trash-video", TextKeys::NameVideo},
        {"bomb-video", TextKeys::NameVideo},
    };
    if (id == "trash")
        return Text(view.trashUsed >= 2 ? TextKeys::NameVideo : TextKeys::TxtDelete);
    if (id.size() > 6 && id.compare(id.size() - 6, 6, "-close") == 0)
        return Text(TextKeys::Txtclose);
    if (id.rfind("review-star:", 0) == 0)
        return FillText(Text(TextKeys::NameStars), {{"count", id.substr(12)}});
    for (const Named& n : kNames)
        if (n.id == id)
            return Text(n.key);
    if (std::string label = FirstText(obj); !label.empty())
        return label;
    return id;
}

// Whether a switch or a choice is on: nothing for a plain button.
nlohmann::json Pressed(const std::string& id) {
    engine::Prefs& prefs = engine::PlayerPrefs();
    if (id == "music")
        return prefs.GetInt(StoreKeys::Music, 0) == 1;
    if (id == "sound")
        return prefs.GetInt(StoreKeys::Sound, 0) == 1;
    if (id == "reduced-motion")
        return ReducedMotion();
    if (id == "spoken-moves")
        return SpokenMoves();
    if (id == "haptics")
        return Haptics();
    if (id.rfind("theme:", 0) == 0)
        return ThemeName(ChosenTheme()) == std::string_view(id).substr(6);
    if (id.rfind("language:", 0) == 0)
        return InterfaceLanguage(*TheMirror().engine) == id.substr(9);
    return nullptr;
}

bool InsideControl(const engine::GameObject& obj) {
    for (const engine::GameObject* o = &obj; o; o = o->parent())
        if (o->GetComponent<ControlId>())
            return true;
    return false;
}

bool InAPanel(const engine::GameObject& obj) {
    for (const engine::GameObject* o = &obj; o; o = o->parent())
        if (o->GetComponent<PanelId>())
            return true;
    return false;
}

// The texts shown under root (or, without one, outside every panel), not those of controls.
nlohmann::json Texts(engine::GameObject* root) {
    nlohmann::json out = nlohmann::json::array();
    engine::VisitDrawOrder(*TheMirror().engine, [&](engine::GameObject& obj) {
        auto* text = obj.GetComponent<engine::Text>();
        if (!text || !text->enabled() || text->text.empty() || text->DrawAlpha() <= 0 ||
            InsideControl(obj))
            return true;
        if (root ? !obj.IsSelfOrDescendantOf(root) : InAPanel(obj))
            return true;
        out.push_back({{"text", text->text}, {"rect", CanvasRect(obj)}});
        return true;
    });
    return out;
}

void DescribeBoard(nlohmann::json& out, const GameView& view) {
    engine::Engine& e = *TheMirror().engine;
    nlohmann::json cells = nlohmann::json::array();
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c) {
            nlohmann::json cell = {{"name", CellName(r, c, view.levels[r][c])}};
            if (engine::GameObject* tile = e.Find(TileObjectName(r, c)))
                cell["rect"] = CanvasRect(*tile);
            row.push_back(cell);
        }
        cells.push_back(row);
    }
    out["cells"] = cells;
    nlohmann::json items = nlohmann::json::array();
    auto item = [&](const char* id, std::string text, const char* object) {
        nlohmann::json i = {{"id", id}, {"text", std::move(text)}};
        if (engine::GameObject* obj = e.Find(object); obj && obj->activeInHierarchy())
            i["rect"] = CanvasRect(*obj);
        items.push_back(i);
    };
    item("offer", OfferName(view.offer, view.offerSecond, view.offerTurn), "StartingTile");
    item("trash", TrashName(view.trashUsed), "TrashMeter");
    item("bombs", BombsName(view.bombs), "BombTool");
    item("powerup", PowerupName(view.powerupWaiting, view.powerup), "PowerupTile");
    item("score", ScoreName(view.score), "ScoreText");
    item("best", BestName(view.best), "BestBadge");
    out["items"] = items;
}

}  // namespace

void StartPageMirror(engine::Engine& engine) {
    Mirror& m = TheMirror();
    m.engine = &engine;
    m.announced = engine.signals().Of<MoveAnnounced>().Connect(
        [](const MoveAnnounced& said) { TheMirror().said.push_back(said.text); });
}

nlohmann::json DescribeMirror() {
    Mirror& m = TheMirror();
    nlohmann::json out = nlohmann::json::object();
    if (!m.engine)
        return out;
    engine::Engine& e = *m.engine;
    out["scene"] = e.sceneName();
    std::optional<Language> language = ParseLanguage(InterfaceLanguage(e));
    out["lang"] = std::string(LanguageTag(language.value_or(Language::English)));
    out["labels"] = {{"board", Text(TextKeys::NameBoard)}, {"moves", Text(TextKeys::NameMoves)}};
    out["theme"] = std::string(ThemeName(ChosenTheme()));

    const GameView view = ReadGameView();
    if (view.present)
        DescribeBoard(out, view);

    // The controls Tab goes through now: those of the topmost panel, or the game's own.
    const KeyboardPlay* keys = engine::Instance<KeyboardPlay>();
    std::vector<engine::GameObject*> controls;
    if (keys)
        controls = keys->Controls();
    engine::GameObject* panel = nullptr;
    engine::VisitDrawOrder(e, [&](engine::GameObject& obj) {
        if (obj.GetComponent<PanelId>())
            panel = &obj;
        return true;
    });
    out["panel"] = nullptr;
    nlohmann::json texts = Texts(panel);
    if (panel) {
        // The panel's first text is its title.
        std::string title = texts.empty() ? panel->GetComponent<PanelId>()->id
                                          : texts.front()["text"].get<std::string>();
        if (!texts.empty())
            texts.erase(texts.begin());
        out["panel"] = {{"id", panel->GetComponent<PanelId>()->id}, {"name", title}};
    } else if (view.present) {
        texts = nlohmann::json::array();  // the game's own texts are the items above
    }
    out["texts"] = texts;
    nlohmann::json list = nlohmann::json::array();
    for (engine::GameObject* obj : controls) {
        const std::string& id = obj->GetComponent<ControlId>()->id;
        nlohmann::json c = {{"id", id}, {"name", ControlName(*obj, id, view)},
                            {"rect", CanvasRect(*obj)}};
        if (nlohmann::json pressed = Pressed(id); !pressed.is_null())
            c["pressed"] = pressed;
        if (auto* button = obj->GetComponent<engine::Button>(); button && !button->interactable)
            c["disabled"] = true;
        list.push_back(c);
    }
    out["controls"] = list;

    out["focus"] = nullptr;
    if (keys && !keys->hiddenByPointer()) {
        if (engine::GameObject* focused = keys->focusedControl())
            out["focus"] = {{"control", focused->GetComponent<ControlId>()->id}};
        else if (keys->tileFocused() && !panel)
            out["focus"] = {{"cell", {keys->focusedTile().row, keys->focusedTile().column}}};
    }
    out["said"] = m.said;
    m.said.clear();
    return out;
}

}  // namespace Velmora::Tessaly::web

namespace {

using Velmora::Tessaly::KeyboardPlay;

const char* Hold(std::string text) {
    static std::string held;
    held = std::move(text);
    return held.c_str();
}

KeyboardPlay* Keys() {
    return engine::Engine::CurrentOrNull() ? engine::Instance<KeyboardPlay>() : nullptr;
}

}  // namespace

// The page's own events (platform/web/web_loop.cpp): a key as the keyboard sends it, and a frame
// to show what changed.
extern "C" void tessaly_key(const char* key, int shift);
extern "C" void tessaly_wake();

namespace {

void Enter() {
    tessaly_key("Enter", 0);
}

}  // namespace

extern "C" {

// The mirror's description when it differs from the last one sent (or always, with force);
// null when nothing changed.
EMSCRIPTEN_KEEPALIVE const char* tessaly_mirror(int force) {
    auto& m = Velmora::Tessaly::web::TheMirror();
    std::string now = Velmora::Tessaly::web::DescribeMirror().dump();
    if (!force && now == m.last)
        return nullptr;
    m.last = now;
    return Hold(std::move(now));
}

// The reader's focus moved to a cell or a button of the mirror: the game's focus follows.
EMSCRIPTEN_KEEPALIVE void tessaly_mirror_focus_cell(int row, int column) {
    if (KeyboardPlay* keys = Keys()) {
        keys->FocusTile({row, column});
        tessaly_wake();
    }
}

EMSCRIPTEN_KEEPALIVE void tessaly_mirror_focus_control(const char* id) {
    KeyboardPlay* keys = Keys();
    if (!keys || !id)
        return;
    for (engine::GameObject* control : keys->Controls())
        if (control->GetComponent<Velmora::Tessaly::ControlId>()->id == id) {
            keys->FocusControl(*control);
            tessaly_wake();
            return;
        }
}

// The reader pressed a cell (the piece on offer goes there) or a button: as Enter there does.
EMSCRIPTEN_KEEPALIVE void tessaly_mirror_press_cell(int row, int column) {
    tessaly_mirror_focus_cell(row, column);
    Enter();
}

EMSCRIPTEN_KEEPALIVE void tessaly_mirror_press_control(const char* id) {
    tessaly_mirror_focus_control(id);
    KeyboardPlay* keys = Keys();
    if (keys && keys->focusedControl())
        Enter();
}

// The system's colour scheme or contrast changed: a player who has chosen no theme gets the one
// it asks for now.
EMSCRIPTEN_KEEPALIVE void tessaly_look_changed() {
    if (!engine::Engine::CurrentOrNull())
        return;
    Velmora::Tessaly::ApplyTheme();
    tessaly_wake();
}

}  // extern "C"
