// Every text of the interface reaches WCAG AA's 4.5:1 against what lies under it, in every theme:
// each screen (the game, each panel and card, the main menu) is drawn by the desktop backend
// twice, with its texts and without, and each text's colour (as the theme draws it) is compared
// with the pixels beneath its letters. The pieces' digits are checked from their pictures by
// scripts/check-art (ctest art_contrast).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "board/game_board.h"
#include "board/tile.h"
#include "core/game_stats.h"
#include "core/sim_tags.h"
#include "core/store_keys.h"
#include "core/theme_choice.h"
#include "flow/interface_state.h"
#include "flow/stats_panel.h"
#include "flow/ui_manager.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "platform/asset_dir.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/piece_templates.h"
#include "sdl_fixture.h"
#include "services/rate_us_mangaer.h"

using namespace Velmora::Tessaly;

namespace {

constexpr float kStep = 1.0f / 60;
constexpr double kAA = 4.5;
// The share of a text's letter pixels that may fall short: the anti-aliased rims of shapes that
// touch a letter (a button's edge under a descender).
constexpr double kSpare = 0.03;

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// One game for one screen, drawn off screen.
struct Screen {
    std::unique_ptr<engine::sdl::SdlBackend> backend;
    std::unique_ptr<tessaly_app::GameApp> app;

    engine::Engine& e() { return app->engine(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            e().Frame(kStep);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    void Tap(std::string_view control) {
        engine::GameObject* found = nullptr;
        e().ForEachObject([&](engine::GameObject& obj) {
            auto* id = obj.GetComponent<ControlId>();
            if (!found && id && id->id == control && obj.activeInHierarchy())
                found = &obj;
        });
        ASSERT_TRUE(found) << "no control " << control;
        auto corners = found->transform().GetWorldCorners();
        engine::Vec2 at = (corners[0] + corners[2]) * 0.5f;
        e().input().Press(at);
        e().input().Release(at);
        Frames(1);
    }
    // Rows of digits 1..7 and dots, top row first, put on the board as drops put them.
    void Board(const std::vector<const char*>& rows) {
        int stamp = 0;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; rows[static_cast<size_t>(r)][c]; ++c) {
                char ch = rows[static_cast<size_t>(r)][c];
                if (ch < '1' || ch > '7')
                    continue;
                Tile* tile = engine::Instance<GameBoard>()->GetTileAt(r, c);
                engine::GameObject& obj = e().Instantiate(
                    SinglePieceTemplate(), tile->transform().position(), e().Find("Canvas"));
                GamePiece& piece = *obj.GetComponent<GamePiece>();
                piece.InitialPieceValue(static_cast<PieceValue>(ch - '1'));
                obj.SetParent(&tile->gameObject(), true);
                obj.transform().localScale = {1, 1, 1};
                tile->gamePiece = &piece;
                piece.CenterImage();
                piece.transform().SetPosition(tile->transform().position());
                piece.SetIsGamePieceDraggable(false);
                piece.idNum = ++stamp;
            }
    }
    std::vector<uint8_t> Shot() {
        engine::RenderTexture target(backend->ScreenWidth(), backend->ScreenHeight(), 24);
        backend->RenderTo(e(), target);
        return target.pixels();
    }
};

struct ScreenCase {
    const char* name;
    std::function<void(Screen&)> setup;
};

std::vector<ScreenCase> Screens() {
    return {
        {"game",
         [](Screen& s) {
             s.Board({".1.2.", "3.4.1", ".253.", "6.1.4", ".7.2."});
             GameStats::Instance().playerScore = 1230;
             engine::Instance<UIManager>()->SetScore(1230);
             engine::Instance<ExtraManager>()->AddBomb();
             engine::Instance<ExtraManager>()->AddBomb();
             s.Seconds(1);
         }},
        {"settings", [](Screen& s) { s.Tap("options"); }},
        {"access",
         [](Screen& s) {
             s.Tap("options");
             s.Tap("access");
         }},
        {"language",
         [](Screen& s) {
             s.Tap("options");
             s.Tap("language");
         }},
        {"stats",
         [](Screen& s) {
             s.Tap("options");
             s.Tap("stats");
         }},
        {"stats-reset",
         [](Screen& s) {
             s.Tap("options");
             s.Tap("stats");
             s.Tap("stats-reset");
         }},
        {"rules",
         [](Screen& s) {
             s.Tap("options");
             s.Tap("how-to-play");
             s.Seconds(0.5f);
         }},
        {"rules-last",
         [](Screen& s) {
             s.Tap("options");
             s.Tap("how-to-play");
             for (int card = 0; card < 3; ++card)
                 s.Tap("rules-next");
             s.Seconds(0.5f);
         }},
        {"rate",
         [](Screen& s) {
             engine::Instance<Velmora::Plus::RateUsMangaer>()->NeverBtn->SetActive(true);
             engine::Instance<Velmora::Plus::RateUsMangaer>()->RateUIShow();
             s.Seconds(1);
         }},
        {"gameover",
         [](Screen& s) {
             s.Board({"12345", "23456", "34567", "45671", "56712"});
             engine::Instance<GameBoard>()->MatchAndClear();
             s.Seconds(1.5f);
         }},
        {"review",
         [](Screen& s) {
             engine::Instance<Velmora::Plus::RateUsMangaer>()->OpenReview();
             s.Seconds(1.5f);
         }},
        {"video",
         [](Screen& s) {
             s.Seconds(2.5f);  // the ads load
             s.Tap("bomb-video");
             s.Seconds(1);
         }},
        {"menu",
         [](Screen& s) {
             s.e().LoadSceneNow("MainMenu");
             s.Seconds(1);
         }},
        {"menu-language",
         [](Screen& s) {
             s.e().LoadSceneNow("MainMenu");
             s.Seconds(0.5f);
             s.Tap("language");
             s.Seconds(1);
         }},
    };
}

// The root of the topmost open panel, or null with none open.
engine::GameObject* TopPanel(engine::Engine& e) {
    std::vector<std::string> open = OpenPanels(e);
    if (open.empty())
        return nullptr;
    engine::GameObject* top = nullptr;
    e.ForEachObject([&](engine::GameObject& obj) {
        auto* id = obj.GetComponent<PanelId>();
        if (id && id->id == open.back() && obj.activeInHierarchy())
            top = &obj;
    });
    return top;
}

// A control that cannot be used now needs no contrast (WCAG exempts inactive components).
bool Inactive(const engine::GameObject& obj) {
    for (const engine::GameObject* at = &obj; at; at = at->parent())
        if (auto* button = at->GetComponent<engine::Button>(); button && !button->interactable)
            return true;
    return false;
}

struct Measured {
    std::string name, text;
    double low = 0;  // the contrast that all but kSpare of its letter pixels reach
    int pixels = 0;
};

// The texts of the screen's top layer with the contrast of their letters.
std::vector<Measured> Measure(Screen& s) {
    engine::Engine& e = s.e();
    engine::GameObject* top = TopPanel(e);
    std::vector<engine::Text*> texts;
    e.ForEachObject([&](engine::GameObject& obj) {
        auto* text = obj.GetComponent<engine::Text>();
        if (!text || text->text.empty() || !obj.activeInHierarchy() || !text->enabled() ||
            text->DrawAlpha() <= 0 || Inactive(obj))
            return;
        if (top && !obj.IsSelfOrDescendantOf(top))
            return;  // beneath the open panel's backdrop
        texts.push_back(text);
    });
    // Drawn without any text, then with texts whose rectangles do not overlap, a set at a time,
    // so that the pixels a text changes are its own letters.
    std::vector<float> alphas;
    for (engine::Text* text : texts) {
        alphas.push_back(text->color.a);
        text->color.a = 0;
    }
    const std::vector<uint8_t> without = s.Shot();
    auto box = [](const engine::Text* t) {
        auto c = t->transform().GetWorldCorners();
        return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    auto overlap = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
        return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    };
    std::vector<std::vector<uint8_t>> shots(texts.size());
    std::vector<bool> done(texts.size(), false);
    for (size_t first = 0; first < texts.size(); ++first) {
        if (done[first])
            continue;
        std::vector<size_t> set;
        for (size_t i = first; i < texts.size(); ++i) {
            if (done[i] || std::any_of(set.begin(), set.end(), [&](size_t j) {
                    return overlap(box(texts[i]), box(texts[j]));
                }))
                continue;
            set.push_back(i);
            done[i] = true;
        }
        for (size_t i : set)
            texts[i]->color.a = alphas[i];
        std::vector<uint8_t> shot = s.Shot();
        for (size_t i : set) {
            shots[i] = shot;
            texts[i]->color.a = 0;
        }
    }
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i]->color.a = alphas[i];

    const int w = s.backend->ScreenWidth(), h = s.backend->ScreenHeight();
    std::vector<Measured> out;
    for (size_t t = 0; t < texts.size(); ++t) {
        engine::Text* text = texts[t];
        const std::vector<uint8_t>& with = shots[t];
        // The colour the theme draws it in, over what lies beneath at its own alpha.
        const engine::Color c = e.theme().TextColor(text->color);
        const float alpha = text->DrawAlpha();
        auto corners = text->transform().GetWorldCorners();
        int x0 = std::max(0, static_cast<int>(std::floor(corners[0].x)));
        int y0 = std::max(0, static_cast<int>(std::floor(corners[0].y)));
        int x1 = std::min(w - 1, static_cast<int>(std::ceil(corners[2].x)));
        int y1 = std::min(h - 1, static_cast<int>(std::ceil(corners[2].y)));
        std::vector<double> ratios;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                sdltest::Pixel a = sdltest::At(with, w, x, y), b = sdltest::At(without, w, x, y);
                // A letter's pixel: the text changed it plainly (its soft rim left aside).
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 90)
                    continue;
                const double br = b.r / 255.0, bg = b.g / 255.0, bb = b.b / 255.0;
                const double fr = c.r * alpha + br * (1 - alpha),
                             fg = c.g * alpha + bg * (1 - alpha),
                             fb = c.b * alpha + bb * (1 - alpha);
                ratios.push_back(Contrast(Luminance(fr, fg, fb), Luminance(br, bg, bb)));
            }
        if (ratios.empty())
            continue;  // covered, or too faint to change anything: not shown
        std::sort(ratios.begin(), ratios.end());
        Measured m;
        m.name = text->gameObject().name;
        m.text = text->text;
        m.pixels = static_cast<int>(ratios.size());
        m.low = ratios[static_cast<size_t>(ratios.size() * kSpare)];
        out.push_back(m);
    }
    return out;
}

class TextContrast : public ::testing::TestWithParam<ThemeChoice> {};

TEST_P(TextContrast, EveryTextOfEveryScreenReachesAA) {
    sdltest::UseDummyDrivers();
    engine::SetAssetDir(sdltest::AssetDir());
    for (const ScreenCase& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        Screen s;
        engine::sdl::BackendOptions options;
        options.width = 540;
        options.height = 960;
        options.hidden = true;
        options.vsync = false;
        options.assetDir = sdltest::AssetDir();
        std::string error;
        s.backend = engine::sdl::SdlBackend::Create(options, error);
        ASSERT_TRUE(s.backend) << error;
        tessaly_app::GameAppOptions game;
        game.recordSystem = true;
        s.app = std::make_unique<tessaly_app::GameApp>(*s.backend, game);
        s.e().prefs().SetString(StoreKeys::UserLanguage, "English");
        s.e().prefs().SetInt(StoreKeys::Theme, static_cast<int>(GetParam()));
        // Every first-game hint seen but the three sevens' one (the game screen has a seven),
        // and a best score for the top bar.
        s.e().prefs().SetInt(StoreKeys::HintsSeen, 0x1f);
        s.e().prefs().SetInt(StoreKeys::TopScore, 48210);
        ASSERT_TRUE(s.app->LoadGame());
        s.Frames(2);
        ASSERT_EQ(s.e().theme().name(), ThemeName(GetParam()));
        screen.setup(s);
        if (::testing::Test::HasFatalFailure())
            return;
        std::vector<Measured> measured = Measure(s);
        EXPECT_FALSE(measured.empty()) << "no text was measured";
        for (const Measured& m : measured) {
            // TESSALY_CONTRAST_REPORT=1 lists every text measured.
            if (std::getenv("TESSALY_CONTRAST_REPORT"))
                std::printf("%s %s %s \"%s\" %.2f:1 over %d pixels\n",
                            std::string(ThemeName(GetParam())).c_str(), screen.name, m.name.c_str(),
                            m.text.c_str(), m.low, m.pixels);
            EXPECT_GE(m.low, kAA) << m.name << " \"" << m.text << "\" reaches only " << m.low
                                  << ":1 over " << m.pixels << " letter pixels";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, TextContrast,
                         ::testing::Values(ThemeChoice::Standard, ThemeChoice::Dark,
                                           ThemeChoice::HighContrast),
                         [](const auto& info) { return std::string(ThemeName(info.param)); });

}  // namespace
