// Every panel in every language, drawn by the desktop backend with the real fonts (SDL's dummy
// video driver, no display): no text shows below the smallest readable size, and no label lies
// outside the control it names. A label too long for its control wraps or the control makes room;
// it never shrinks to small type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "board/game_board.h"
#include "board/tile.h"
#include "core/game_stats.h"
#include "core/sim_tags.h"
#include "pieces/game_piece.h"
#include "platform/instance.h"
#include "platform/localization.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/piece_templates.h"
#include "sdl_fixture.h"
#include "services/rate_us_mangaer.h"

using namespace Velmora::Tessaly;

namespace {

// The smallest size a text may show at, in canvas units (a canvas is 1080 units across): about
// 11 CSS pixels on a phone 390 pixels wide, 15 pixels in the desktop's default window.
constexpr float kMinTextSize = 30;

struct Screen {
    const char* name;
    std::function<void(engine::Engine&)> reach;
};

void RunFor(engine::Engine& e, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
        e.Frame(1.0f / 60);
}

// Taps the shown control of that simulator name, as a player would.
void Tap(engine::Engine& e, std::string_view id) {
    engine::GameObject* found = nullptr;
    e.ForEachObject([&](engine::GameObject& obj) {
        auto* control = obj.GetComponent<ControlId>();
        if (!found && control && control->id == id && obj.activeInHierarchy())
            found = &obj;
    });
    ASSERT_TRUE(found) << "no control " << id;
    engine::Vec2 at = found->transform().position().xy();
    e.input().Press(at);
    e.input().Release(at);
    RunFor(e, 0.6f);
}

void FillBoard(engine::Engine& e) {
    GameBoard& board = *engine::Instance<GameBoard>();
    const char* rows[] = {"12345", "23456", "34567", "45671", "56712"};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            Tile* tile = board.GetTileAt(r, c);
            engine::GameObject& obj = e.Instantiate(SinglePieceTemplate(),
                                                    tile->transform().position(), e.Find("Canvas"));
            GamePiece& piece = *obj.GetComponent<GamePiece>();
            piece.InitialPieceValue(static_cast<PieceValue>(rows[r][c] - '1'));
            obj.SetParent(&tile->gameObject(), true);
            obj.transform().localScale = {1, 1, 1};
            tile->gamePiece = &piece;
            piece.CenterImage();
            piece.SetIsGamePieceDraggable(false);
        }
    GameStats::Instance().playerScore = 23450;
    board.MatchAndClear();
    RunFor(e, 1.5f);
}

std::vector<Screen> Screens() {
    return {
        {"the game", [](engine::Engine&) {}},
        {"settings", [](engine::Engine& e) { Tap(e, "options"); }},
        {"language",
         [](engine::Engine& e) {
             Tap(e, "options");
             Tap(e, "language");
         }},
        {"statistics",
         [](engine::Engine& e) {
             Tap(e, "options");
             Tap(e, "stats");
         }},
        {"rate",
         [](engine::Engine& e) {
             engine::Instance<Velmora::Plus::RateUsMangaer>()->NeverBtn->SetActive(true);
             engine::Instance<Velmora::Plus::RateUsMangaer>()->RateUIShow();
             RunFor(e, 1);
         }},
        {"how to play",
         [](engine::Engine& e) {
             Tap(e, "options");
             Tap(e, "how-to-play");
         }},
        {"game over", FillBoard},
        {"review",
         [](engine::Engine& e) {
             engine::Instance<Velmora::Plus::RateUsMangaer>()->OpenReview();
             RunFor(e, 1.5f);
         }},
        {"video",
         [](engine::Engine& e) {
             RunFor(e, 1.5f);  // the videos load
             Tap(e, "bomb-video");
         }},
        {"main menu",
         [](engine::Engine& e) {
             e.LoadSceneNow("MainMenu");
             RunFor(e, 1);
         }},
    };
}

// The rectangle of obj on the screen (its corners' bounds).
struct Rect {
    float l, b, r, t;
};
Rect RectOf(const engine::GameObject& obj) {
    auto c = obj.transform().GetWorldCorners();
    Rect out{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto& p : c) {
        out.l = std::min(out.l, p.x);
        out.r = std::max(out.r, p.x);
        out.b = std::min(out.b, p.y);
        out.t = std::max(out.t, p.y);
    }
    return out;
}

// The control a label names: the nearest ancestor with a button, within two levels.
const engine::GameObject* ControlOf(const engine::GameObject& label) {
    const engine::GameObject* at = label.parent();
    for (int i = 0; at && i < 2; ++i, at = at->parent())
        if (at->GetComponent<engine::Button>())
            return at;
    return nullptr;
}

TEST(TextSizes, EveryPanelInEveryLanguageShowsItsTextsAtAReadableSizeInsideTheirControls) {
    sdltest::UseDummyDrivers();
    engine::sdl::BackendOptions options;
    options.width = 540;
    options.height = 960;
    options.hidden = true;
    options.vsync = false;
    options.assetDir = sdltest::AssetDir();
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(options, error);
    ASSERT_TRUE(backend) << error;
    std::vector<std::string> languages;
    {
        tessaly_app::GameApp probe(*backend, {});
        languages = probe.engine().services().localization->Languages();
    }
    ASSERT_EQ(languages.size(), 14u);
    for (const std::string& language : languages) {
        for (const Screen& screen : Screens()) {
            tessaly_app::GameAppOptions game;
            game.recordSystem = true;
            tessaly_app::GameApp app(*backend, game);
            engine::Engine& e = app.engine();
            e.prefs().SetString("userlanguage", language);
            ASSERT_TRUE(app.LoadGame());
            RunFor(e, 0.1f);
            screen.reach(e);
            engine::RenderTexture target(backend->ScreenWidth(), backend->ScreenHeight(), 24);
            backend->RenderTo(e, target);
            const std::string where = language + ", " + screen.name + ": ";
            for (const engine::sdl::DrawnText& drawn : backend->drawnTexts()) {
                const engine::Text& text = *drawn.text;
                const std::string name = text.gameObject().name + " \"" + text.text + "\"";
                EXPECT_GE(drawn.shownSize, kMinTextSize)
                    << where << name << " shows at " << drawn.shownSize << " units";
                // The undo control's caption lies beside its box by design (the layout check
                // keeps it clear of everything else).
                const engine::GameObject* control = ControlOf(text.gameObject());
                if (control && text.gameObject().name != "UndoLabel") {
                    Rect in = RectOf(text.gameObject()), out = RectOf(*control);
                    const float tol = 1;
                    EXPECT_TRUE(in.l >= out.l - tol && in.r <= out.r + tol && in.b >= out.b - tol &&
                                in.t <= out.t + tol)
                        << where << name << " lies outside its control " << control->name;
                }
            }
        }
    }
}

}  // namespace
