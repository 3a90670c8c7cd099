#include "app/web/page_mirror.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "board/game_board.h"
#include "board/tile.h"
#include "core/access_choices.h"
#include "core/motion.h"
#include "core/sim_tags.h"
#include "core/store_keys.h"
#include "core/theme_choice.h"
#include "flow/announcements.h"
#include "flow/game_view.h"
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
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly::web {

namespace {

// The objects whose place the lines of the game take, found once a scene.
constexpr std::array<std::pair<const char*, const char*>, 6> kItems = {{
    {"offer", "StartingTile"},
    {"trash", "TrashMeter"},
    {"bombs", "BombTool"},
    {"powerup", "PowerupTile"},
    {"score", "ScoreText"},
    {"best", "BestBadge"},
}};

struct Mirror {
    engine::Engine* engine = nullptr;
    engine::Connection announced;
    std::vector<std::string> said;  // since the last description
    std::string last;               // the last description sent
    std::string scene;              // the scene the objects below were found in
    std::array<engine::Ref<engine::GameObject>, kItems.size()> items;
};

Mirror& TheMirror() {
    static Mirror mirror;
    return mirror;
}

// A JSON text written as it goes: the mirror's description is made after frames, so it takes no
// document model of its own.
class Json {
  public:
    std::string out;
    void Raw(std::string_view s) {
        Separate();
        out += s;
    }
    void Key(std::string_view k) {
        Separate();
        String(k);
        out += ':';
        afterKey_ = true;
    }
    void Open(char c) {
        Separate();
        out += c;
        first_ = true;
    }
    void Close(char c) {
        out += c;
        first_ = false;
    }
    void Value(std::string_view s) {
        Separate();
        String(s);
    }
    void Bool(bool b) {
        Separate();
        out += b ? "true" : "false";
    }
    void Number(float v) {
        Separate();
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
        out += text;
    }
    void Null() {
        Separate();
        out += "null";
    }

  private:
    void String(std::string_view s) {
        out += '"';
        for (char c : s) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", c);
                out += esc;
            } else {
                out += c;
            }
        }
        out += '"';
    }
    // A comma before every element but the first of its list, and none after a key.
    void Separate() {
        if (afterKey_)
            afterKey_ = false;
        else if (!first_)
            out += ',';
        first_ = false;
    }
    bool first_ = true;
    bool afterKey_ = false;
};

// "rect": the axis-aligned bounds of obj on the canvas, origin upper left.
void Rect(Json& j, const engine::GameObject& obj, int screenHeight) {
    auto c = obj.transform().GetWorldCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    j.Key("rect");
    j.Open('{');
    j.Key("x");
    j.Number(minX);
    j.Key("y");
    j.Number(static_cast<float>(screenHeight) - maxY);
    j.Key("width");
    j.Number(maxX - minX);
    j.Key("height");
    j.Number(maxY - minY);
    j.Close('}');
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
        {"options", TextKeys::TxtSetting},    {"access", TextKeys::TxtAccess},
        {"music", TextKeys::NameMusic},       {"sound", TextKeys::NameSound},
        {"facebook", TextKeys::NameFacebook}, {"twitter", TextKeys::NameTwitter},
        {"main-menu", TextKeys::BtnMainMenu}, {"reload", TextKeys::BtnReload},
        {"play", TextKeys::NamePlay},         {"share-image", TextKeys::NameShareImage},
        {"share-text", TextKeys::TxtInvite},  {"bomb", TextKeys::TxtBomb},
        {"undo", TextKeys::TxtUndo},          {"trash-video", TextKeys::NameVideo},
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

// Whether a switch or a choice is on: -1 for a plain button.
int Pressed(const std::string& id, const std::string& language) {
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
        return language == id.substr(9);
    return -1;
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

struct Shown {
    std::string text;
    const engine::GameObject* obj;
};

// The texts shown under root (or, without one, outside every panel), not those of controls; and
// the topmost panel's root, found on the same walk.
std::vector<Shown> Texts(engine::Engine& e, engine::GameObject*& panel) {
    std::vector<Shown> all;
    panel = nullptr;
    engine::VisitDrawOrder(e, [&](engine::GameObject& obj) {
        if (obj.GetComponent<PanelId>())
            panel = &obj;
        auto* text = obj.GetComponent<engine::Text>();
        if (text && text->enabled() && !text->text.empty() && text->DrawAlpha() > 0 &&
            !InsideControl(obj))
            all.push_back({text->text, &obj});
        return true;
    });
    std::vector<Shown> out;
    for (Shown& s : all)
        if (panel ? s.obj->IsSelfOrDescendantOf(panel) : !InAPanel(*s.obj))
            out.push_back(std::move(s));
    return out;
}

void Board(Json& j, const GameView& view, int height) {
    engine::Engine& e = *TheMirror().engine;
    const GameBoard* board = engine::Instance<GameBoard>();
    j.Key("cells");
    j.Open('[');
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r) {
        j.Open('[');
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c) {
            j.Open('{');
            j.Key("name");
            j.Value(CellName(r, c, view.levels[r][c]));
            if (board && board->gameBoard[r][c])
                Rect(j, board->gameBoard[r][c]->gameObject(), height);
            j.Close('}');
        }
        j.Close(']');
    }
    j.Close(']');

    Mirror& m = TheMirror();
    if (m.scene != e.sceneName() ||
        std::any_of(m.items.begin(), m.items.end(), [](const auto& ref) { return !ref; })) {
        m.scene = e.sceneName();
        for (size_t i = 0; i < kItems.size(); ++i)
            m.items[i] = e.Find(kItems[i].second);
    }
    const std::string texts[kItems.size()] = {
        OfferName(view.offer, view.offerSecond, view.offerTurn),
        TrashName(view.trashUsed),
        BombsName(view.bombs),
        PowerupName(view.powerupWaiting, view.powerup),
        ScoreName(view.score),
        BestName(view.best),
    };
    j.Key("items");
    j.Open('[');
    for (size_t i = 0; i < kItems.size(); ++i) {
        j.Open('{');
        j.Key("id");
        j.Value(kItems[i].first);
        j.Key("text");
        j.Value(texts[i]);
        if (m.items[i] && m.items[i]->activeInHierarchy())
            Rect(j, *m.items[i], height);
        j.Close('}');
    }
    j.Close(']');
}

}  // namespace

void StartPageMirror(engine::Engine& engine) {
    Mirror& m = TheMirror();
    m.engine = &engine;
    m.announced = engine.signals().Of<MoveAnnounced>().Connect(
        [](const MoveAnnounced& said) { TheMirror().said.push_back(said.text); });
}

std::string DescribeMirror() {
    Mirror& m = TheMirror();
    if (!m.engine)
        return "{}";
    engine::Engine& e = *m.engine;
    const int height = e.backend().ScreenHeight();
    Json j;
    j.Open('{');
    j.Key("scene");
    j.Value(e.sceneName());
    const std::string language = InterfaceLanguage(e);
    std::optional<Language> parsed = ParseLanguage(language);
    j.Key("lang");
    j.Value(LanguageTag(parsed.value_or(Language::English)));
    j.Key("theme");
    j.Value(ThemeName(ChosenTheme()));
    j.Key("labels");
    j.Open('{');
    j.Key("board");
    j.Value(Text(TextKeys::NameBoard));
    j.Key("moves");
    j.Value(Text(TextKeys::NameMoves));
    j.Close('}');

    const GameView view = ReadGameView();
    if (view.present)
        Board(j, view, height);

    engine::GameObject* panel = nullptr;
    std::vector<Shown> texts = Texts(e, panel);
    j.Key("panel");
    if (panel) {
        // The panel's first text is its title.
        j.Open('{');
        j.Key("id");
        j.Value(panel->GetComponent<PanelId>()->id);
        j.Key("name");
        j.Value(texts.empty() ? panel->GetComponent<PanelId>()->id : texts.front().text);
        j.Close('}');
        if (!texts.empty())
            texts.erase(texts.begin());
    } else {
        j.Null();
        if (view.present)
            texts.clear();  // the game's own texts are its lines above
    }
    j.Key("texts");
    j.Open('[');
    for (const Shown& s : texts) {
        j.Open('{');
        j.Key("text");
        j.Value(s.text);
        Rect(j, *s.obj, height);
        j.Close('}');
    }
    j.Close(']');

    // The controls Tab goes through now: those of the topmost panel, or the game's own.
    const KeyboardPlay* keys = engine::Instance<KeyboardPlay>();
    j.Key("controls");
    j.Open('[');
    if (keys)
        for (engine::GameObject* obj : keys->Controls()) {
            const std::string& id = obj->GetComponent<ControlId>()->id;
            j.Open('{');
            j.Key("id");
            j.Value(id);
            j.Key("name");
            j.Value(ControlName(*obj, id, view));
            Rect(j, *obj, height);
            if (int pressed = Pressed(id, language); pressed >= 0) {
                j.Key("pressed");
                j.Bool(pressed != 0);
            }
            if (auto* button = obj->GetComponent<engine::Button>();
                button && !button->interactable) {
                j.Key("disabled");
                j.Bool(true);
            }
            j.Close('}');
        }
    j.Close(']');

    j.Key("focus");
    if (keys && !keys->hiddenByPointer() && keys->focusedControl()) {
        j.Open('{');
        j.Key("control");
        j.Value(keys->focusedControl()->GetComponent<ControlId>()->id);
        j.Close('}');
    } else if (keys && !keys->hiddenByPointer() && keys->tileFocused() && !panel) {
        j.Open('{');
        j.Key("cell");
        j.Raw("[" + std::to_string(keys->focusedTile().row) + "," +
              std::to_string(keys->focusedTile().column) + "]");
        j.Close('}');
    } else {
        j.Null();
    }
    j.Key("said");
    j.Open('[');
    for (const std::string& s : m.said)
        j.Value(s);
    j.Close(']');
    m.said.clear();
    j.Close('}');
    return std::move(j.out);
}

}  // namespace Velmora::Tessaly::web

// The page's own events (platform/web/web_loop.cpp): a key as the keyboard sends it, and a frame
// to show what changed.
extern "C" void tessaly_key(const char* key, int shift);
extern "C" void tessaly_wake();

namespace {

using Velmora::Tessaly::KeyboardPlay;

KeyboardPlay* Keys() {
    return engine::Engine::CurrentOrNull() ? engine::Instance<KeyboardPlay>() : nullptr;
}

}  // namespace

extern "C" {

// The mirror's description when it differs from the last one sent (or always, with force);
// null when nothing changed.
EMSCRIPTEN_KEEPALIVE const char* tessaly_mirror(int force) {
    auto& m = Velmora::Tessaly::web::TheMirror();
    std::string now = Velmora::Tessaly::web::DescribeMirror();
    if (!force && now == m.last)
        return nullptr;
    m.last = std::move(now);
    return m.last.c_str();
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
    tessaly_key("Enter", 0);
}

EMSCRIPTEN_KEEPALIVE void tessaly_mirror_press_control(const char* id) {
    tessaly_mirror_focus_control(id);
    KeyboardPlay* keys = Keys();
    if (keys && keys->focusedControl())
        tessaly_key("Enter", 0);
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
