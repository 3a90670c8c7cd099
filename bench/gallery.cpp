// Pictures of every state of the interface, for looking at the game's look: the board in play, the
// piece on offer, the tools, each panel, the cards of the services, the main menu and a merge,
// drawn off-screen by the desktop backend on SDL's dummy video driver (no display needed).
//
//     gallery OUTDIR [--size WxH ...] [--language NAME ...] [--theme NAME ...] [--only SHOT ...]
//
// Writes OUTDIR/<shot>-<W>x<H>[-<language>][-<theme>].png for every shot, screen size, language
// and theme (Standard, Dark, HighContrast) asked for (default 540x960, the stored language
// English, the standard theme). Each shot builds the game afresh, as
// `tessaly` does, and reaches its state through the controls a player taps wherever there is one.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "board/game_board.h"
#include "board/tile.h"
#include "core/game_stats.h"
#include "core/store_keys.h"
#include "core/theme_choice.h"
#include "flow/ui_manager.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "pieces/two_piece.h"
#include "platform/asset_dir.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/prefs.h"
#include "platform/rect_transform.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/texture.h"
#include "scenes/piece_templates.h"
#include "scripted_player.h"
#include "services/rate_us_mangaer.h"

using namespace Velmora::Tessaly;

namespace {

// The fixed game time of one frame. Seconds() counts 60 frames to the second, so the two have to
// change together.
constexpr float kStep = 1.0f / 60;

// One game, built for one picture.
struct Stage {
    // The engine belongs to the GameApp in Render, which is declared before the Stage and so
    // outlives it.
    engine::Engine& e;
    bench::ScriptedPlayer player;
    // Raised before each use, so the first piece put down gets 1 and a later one has the higher
    // number. Merge relies on this to make its last piece the newest.
    int stamp = 0;

    explicit Stage(engine::Engine& engine) : e(engine), player(engine) {}

    // Each frame is told that kStep has passed, whatever the real time was, so a shot reaches the
    // same moment of game time on a slow machine and a fast one.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            e.Frame(kStep);
    }
    // The added half rounds to the nearest frame, so a product that falls just short of a whole
    // number loses none: 0.4 s is 24 frames, 1.5 s is 90.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // The frame after the tap keeps two taps in a row, such as "music" and "sound", in different
    // frames.
    void Tap(const char* control) {
        player.Tap(control);
        Frames(1);
    }
    engine::Vec2 CentreOf(const char* name) {
        engine::GameObject* obj = e.Find(name);
        return obj ? obj->transform().position().xy() : engine::Vec2{0, 0};
    }
    // A piece on a tile, put there as a drop puts it.
    void Put(int row, int column, int level) {
        // The game scene must be loaded, and row and column, both counted from 0, must name a tile
        // of the board.
        Tile* tile = engine::Instance<GameBoard>()->GetTileAt(row, column);
        engine::GameObject& obj =
            e.Instantiate(SinglePieceTemplate(), tile->transform().position(), e.Find("Canvas"));
        GamePiece& piece = *obj.GetComponent<GamePiece>();
        // The level counts from 0 while the digits of Board count from 1: Put(1, 1, 1) lays the
        // same piece as a '2' in a row.
        piece.InitialPieceValue(static_cast<PieceValue>(level));
        obj.SetParent(&tile->gameObject(), true);
        // The local scale is relative to the parent, so it is set after the piece has moved from
        // the canvas to the tile.
        obj.transform().localScale = {1, 1, 1};
        // The tile keeps its own pointer to its piece. Parenting the object does not set it, so
        // both links are made here.
        tile->gamePiece = &piece;
        piece.CenterImage();
        // The position is set last, so that neither the new parent and scale nor CenterImage
        // leaves the piece off its tile's centre.
        piece.transform().SetPosition(tile->transform().position());
        piece.SetIsGamePieceDraggable(false);
        piece.idNum = ++stamp;
    }
    // Rows of digits 1..7 and dots, top row first.
    void Board(const std::vector<const char*>& rows) {
        // The column loop ends at the string's closing zero, so a row may be shorter than the
        // board but not longer. A dot leaves its tile as it is and does not empty it. Pieces are
        // only laid down here: a shot that wants a merge or the end of the game calls
        // MatchAndClear itself.
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; rows[static_cast<size_t>(r)][c]; ++c)
                if (char ch = rows[static_cast<size_t>(r)][c]; ch >= '1' && ch <= '7')
                    Put(r, c, ch - '1');
    }
    // No two equal digits lie side by side or one above the other in this layout. Keep it so when
    // changing it, or a match could alter the board before the picture is taken.
    void InPlay() {
        Board({".1.2.", "3.4.1", ".253.", "6.1.4", ".7.2."});
        SetScore(1230);
    }
    // The score is held by the statistics and shown by the UIManager, so both are told. Without a
    // UIManager in the scene only the statistics change.
    void SetScore(int score) {
        GameStats::Instance().playerScore = score;
        if (UIManager* ui = engine::Instance<UIManager>())
            ui->SetScore(score);
    }
    // Looked up afresh at each call, so no reference is kept across a change of scene. It needs
    // the scene whose canvas carries the GeneratePieces component.
    GeneratePieces& Generator() { return *e.Find("Canvas")->GetComponent<GeneratePieces>(); }
    // KillOneBox comes before the deal, so that it acts on the earlier offer and not on the new
    // piece. The two frames let the new offer settle before a shot looks it up under StartingTile.
    void OfferSingle(PieceValue value) {
        engine::Instance<ExtraManager>()->KillOneBox();
        Generator().DealSinglePiece(value);
        Frames(2);
    }
    void OfferPair(PieceValue a, PieceValue b) {
        engine::Instance<ExtraManager>()->KillOneBox();
        Generator().DealTwoPiece(a, b);
        Frames(2);
    }
    // The count and the slider are set separately: changing trashNum alone would leave the slider
    // at its old place. The shots use 5 for half full and 10 for full.
    void Trash(int num) {
        engine::Instance<ExtraManager>()->trashNum = num;
        engine::Instance<ExtraManager>()->SetSlider(num);
    }
};

// Three twos merge onto the newest, beside a three: a picture seconds after the merge began.
void Merge(Stage& s, float seconds) {
    // The five pieces get their numbers in reading order: the twos 1 and 2, the three 3, the four
    // 4, and the two put at row 1, column 1 afterwards 5. That last one touches the two above it
    // and has the three on its left.
    s.Board({"22...", "3....", "..4..", ".....", "....."});
    s.Seconds(0.5f);
    s.Put(1, 1, 1);
    // Put starts no match, so the merge is set off by hand. The seconds count from here: 0.3 s is
    // the 18th frame after it.
    engine::Instance<GameBoard>()->MatchAndClear();
    s.Seconds(seconds);
}

// The name goes into the file name and is what --only compares with, so it must be unique, or a
// later shot overwrites an earlier one's picture. The setup gets a freshly loaded game and leaves
// it in the state to be drawn.
struct Shot {
    const char* name;
    std::function<void(Stage&)> setup;
};

// The pictures are made in the order of this list, but no entry depends on another, as Render
// builds a new game for each. Waits are in game time, and a shot that catches something in motion
// depends on their exact length.
std::vector<Shot> Shots() {
    using PV = PieceValue;
    return {
        {"play",
         [](Stage& s) {
             s.InPlay();
             s.OfferSingle(PV::levelThree);
             engine::Instance<ExtraManager>()->AddBomb();
             engine::Instance<ExtraManager>()->AddBomb();
             s.Trash(5);
             // The record is stored first and SetTopScore called after it, so that the display
             // takes up the new figure.
             s.e.prefs().SetInt(StoreKeys::TopScore, 48210);
             engine::Instance<UIManager>()->SetTopScore();
             s.Seconds(2);
         }},
        {"start", [](Stage& s) { s.Seconds(1); }},
        {"offer-pair",
         [](Stage& s) {
             s.InPlay();
             s.OfferPair(PV::levelTwo, PV::levelFive);
             s.Seconds(0.5f);
         }},
        {"offer-pair-turned",
         [](Stage& s) {
             s.InPlay();
             s.OfferPair(PV::levelTwo, PV::levelFive);
             engine::GameObject* start = s.e.Find("StartingTile");
             // The piece on offer is the third child of StartingTile. If it is not there, or is no
             // pair, the shot goes on and shows the offer unturned.
             engine::GameObject* offer = start ? start->GetChild(2) : nullptr;
             if (auto* pair = offer ? offer->GetComponent<TwoPiece>() : nullptr) {
                 engine::Vec2 at = pair->piece1->transform().position().xy();
                 // Press and release fall on one point with no move between them, which makes this
                 // a tap, the gesture that turns the pair, and not a drag.
                 s.e.input().Press(at);
                 s.e.input().Release(at);
             }
             s.Seconds(1);
         }},
        {"trash-empty-bomb-video", [](Stage& s) { s.Seconds(1); }},
        {"trash-half",
         [](Stage& s) {
             s.Trash(5);
             s.Seconds(1);
         }},
        {"trash-full",
         [](Stage& s) {
             s.Trash(10);
             s.Seconds(1);
         }},
        {"bombs",
         [](Stage& s) {
             for (int i = 0; i < 3; ++i)
                 engine::Instance<ExtraManager>()->AddBomb();
             s.Seconds(0.4f);
         }},
        {"drag",
         [](Stage& s) {
             s.InPlay();
             s.OfferSingle(PV::levelSix);
             engine::GameObject* start = s.e.Find("StartingTile");
             engine::Vec2 from = start->GetChild(2)->transform().position().xy();
             engine::Vec2 to =
                 engine::Instance<GameBoard>()->GetTileAt(4, 2)->transform().position().xy();
             to.y -= 40;  // between the tile and the band below: over the board's edge
             s.e.input().Press(from);
             // The pointer goes a tenth of the way in each frame, so the game sees a drag and not
             // one jump. The last step, 10 / 10, lands on the target itself.
             for (int i = 1; i <= 10; ++i) {
                 s.e.input().Move(from + (to - from) * (i / 10.0f));
                 s.Frames(1);
             }
             // No release follows, so the picture shows the piece still held.
             s.Frames(2);
         }},
        {"merge-puff", [](Stage& s) { Merge(s, 0.3f); }},
        {"merge-rise", [](Stage& s) { Merge(s, 0.6f); }},
        {"merge-stars", [](Stage& s) { Merge(s, 1.0f); }},
        {"merge-late", [](Stage& s) { Merge(s, 2.4f); }},
        {"merge-chain",
         [](Stage& s) {
             // Three fives onto the middle, then the sixes it makes with two more.
             s.Board({".....", "..6..", ".556.", ".....", "....."});
             s.Seconds(0.5f);
             // Level 4 is a five. Below the middle tile it joins the fives at row 2, columns 1 and
             // 2, into a group of three.
             s.Put(3, 2, 4);
             engine::Instance<GameBoard>()->MatchAndClear();
             s.Seconds(1.2f);
         }},
        {"settings",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("options");
             s.Seconds(1);
         }},
        {"settings-sound-off",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("options");
             s.Seconds(0.5f);
             s.Tap("music");
             s.Tap("sound");
             s.Seconds(0.5f);
         }},
        {"access",
         [](Stage& s) {
             s.Seconds(1);
             s.Tap("options");
             s.Seconds(0.5f);
             s.Tap("access");
             s.Seconds(0.5f);
         }},
        {"stats",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("options");
             s.Seconds(0.5f);
             s.Tap("stats");
             s.Seconds(0.5f);
         }},
        {"stats-reset",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("options");
             s.Seconds(0.5f);
             s.Tap("stats");
             s.Seconds(0.5f);
             s.Tap("stats-reset");
             s.Seconds(0.5f);
         }},
        {"language",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("options");
             s.Seconds(0.5f);
             s.Tap("language");
             s.Seconds(1);
         }},
        {"rate",
         [](Stage& s) {
             s.Seconds(0.5f);
             // The button is switched on before the panel is shown. The next shot opens the same
             // panel through the settings and leaves the button alone.
             engine::Instance<Velmora::Plus::RateUsMangaer>()->NeverBtn->SetActive(true);
             engine::Instance<Velmora::Plus::RateUsMangaer>()->RateUIShow();
             s.Seconds(1);
         }},
        {"rate-no-never",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("options");
             s.Seconds(0.5f);
             s.Tap("rate");
             s.Seconds(1);
         }},
        {"gameover",
         [](Stage& s) {
             s.Seconds(0.5f);
             // Each digit is (row + column) mod 7, plus 1, so neighbours in a row or a column
             // differ and nothing can merge: row 3, column 4 gives 7 mod 7 + 1 = 1. With no tile
             // free either, the game is over once MatchAndClear has looked at the board.
             s.Board({"12345", "23456", "34567", "45671", "56712"});
             s.SetScore(23450);
             engine::Instance<GameBoard>()->MatchAndClear();
             s.Seconds(1.5f);
         }},
        {"review",
         [](Stage& s) {
             s.Seconds(0.5f);
             engine::Instance<Velmora::Plus::RateUsMangaer>()->OpenReview();
             s.Seconds(1.5f);
         }},
        {"video",
         [](Stage& s) {
             s.Seconds(2.5f);  // the ads load
             s.Trash(10);
             s.Frames(2);
             s.Tap("trash-video");
             s.Seconds(1);
         }},
        {"video-done",
         [](Stage& s) {
             s.Seconds(2.5f);
             s.Tap("bomb-video");
             // Long enough for the video card to run to its end: 360 frames, against the 60 of the
             // shot before.
             s.Seconds(6);
         }},
        // The piece on offer standing on end beside the undo control and the first hint: nothing
        // overlaps (a new install, so the hint shows).
        {"offer-standing-hint",
         [](Stage& s) {
             s.e.prefs().SetInt(StoreKeys::HintsSeen, 0);
             s.OfferPair(PV::levelTwo, PV::levelFive);
             engine::GameObject* start = s.e.Find("StartingTile");
             engine::GameObject* offer = start ? start->GetChild(2) : nullptr;
             if (auto* pair = offer ? offer->GetComponent<TwoPiece>() : nullptr) {
                 engine::Vec2 at = pair->piece1->transform().position().xy();
                 s.e.input().Press(at);
                 s.e.input().Release(at);
             }
             s.Seconds(1.5f);
         }},
        // The settings with their longest labels (run it with --language German, French, Dutch).
        {"settings-labels",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("options");
             s.Seconds(1);
         }},
        // How to play: the first and the second of the four cards.
        {"rules",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("options");
             s.Seconds(0.5f);
             s.Tap("how-to-play");
             s.Seconds(0.5f);
         }},
        {"rules-tools",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("options");
             s.Seconds(0.5f);
             s.Tap("how-to-play");
             s.Tap("rules-next");
             s.Seconds(0.5f);
         }},
        // A pair held with its left cell over the last column: its right cell would overhang the
        // edge, and its cross lies inside the board, on the cell that fits, against the edge.
        {"preview-overhang",
         [](Stage& s) {
             s.InPlay();
             s.OfferPair(PV::levelTwo, PV::levelThree);
             engine::GameObject* start = s.e.Find("StartingTile");
             engine::GameObject* offer = start ? start->GetChild(2) : nullptr;
             auto* pair = offer ? offer->GetComponent<TwoPiece>() : nullptr;
             // Returning early does not drop the shot: Render still saves a picture, of the board
             // without a held pair.
             if (!pair)
                 return;
             engine::Vec2 from = pair->piece1->transform().position().xy();
             // Column 4 is the last one. The pair is gripped by piece1, its left cell, so the
             // other cell would come to lie in column 5, off the board.
             engine::Vec2 to =
                 engine::Instance<GameBoard>()->GetTileAt(2, 4)->transform().position().xy();
             s.e.input().Press(from);
             for (int i = 1; i <= 10; ++i) {
                 s.e.input().Move(from + (to - from) * (i / 10.0f));
                 s.Frames(1);
             }
             s.Frames(2);
         }},
        // The game-over panel a moment after "Invite friends": the notice that the text was
        // copied.
        {"share-notice",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Board({"12345", "23456", "34567", "45671", "56712"});
             s.SetScore(23450);
             engine::Instance<GameBoard>()->MatchAndClear();
             s.Seconds(1.5f);
             s.Tap("share-text");
             s.Seconds(0.3f);
         }},
        // The faded bomb tapped: the hint that says why.
        {"bomb-dim-hint",
         [](Stage& s) {
             s.Seconds(0.5f);
             s.Tap("trash");
             s.Seconds(0.5f);
             s.Tap("bomb");
             s.Seconds(0.5f);
         }},
        {"menu",
         [](Stage& s) {
             // Render has already loaded the game scene, and this replaces it. Stage's helpers for
             // the board and the offer have no place after this call.
             s.e.LoadSceneNow("MainMenu");
             s.Seconds(1);
         }},
        {"menu-language",
         [](Stage& s) {
             s.e.LoadSceneNow("MainMenu");
             s.Seconds(0.5f);
             s.Tap("language");
             s.Seconds(1);
         }},
    };
}

// Each call makes its own backend and game, so nothing a setup does in memory reaches the next
// picture. False means that there was no backend, that the game did not load or that the file was
// not saved.
bool Render(const Shot& shot, int w, int h, const std::string& language, int theme,
            const std::filesystem::path& file) {
    engine::sdl::BackendOptions options;
    options.width = w;
    options.height = h;
    options.hidden = true;
    // Without waiting for a display, the hundreds of frames of a shot run as fast as they can be
    // computed.
    options.vsync = false;
    options.assetDir = engine::AssetDir();
    std::string error;
    auto backend = engine::sdl::SdlBackend::Create(options, error);
    if (!backend) {
        std::fprintf(stderr, "gallery: no backend: %s\n", error.c_str());
        return false;
    }
    tessaly_app::GameAppOptions game;
    game.recordSystem = true;
    // Declared outside the block so that the result outlasts the game, which is destroyed at the
    // block's end while the backend it draws with still exists.
    bool ok = false;
    {
        tessaly_app::GameApp app(*backend, game);
        // Language and theme are stored before LoadGame, so the scene starts with them and needs
        // no switch afterwards.
        app.engine().prefs().SetString("userlanguage", language);
        app.engine().prefs().SetInt(StoreKeys::Theme, theme);
        if (app.LoadGame()) {
            Stage stage(app.engine());
            stage.Frames(2);
            shot.setup(stage);
            engine::RenderTexture target(backend->ScreenWidth(), backend->ScreenHeight(), 24);
            // No frame is run between the setup and this drawing, so the picture shows the moment
            // at which the setup stopped.
            backend->RenderTo(app.engine(), target);
            ok = engine::sdl::SavePng(target, file);
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: gallery OUTDIR [--size WxH ...] [--language NAME ...] "
                     "[--theme NAME ...] [--only SHOT ...]\n");
        return 1;
    }
    std::filesystem::path out = argv[1];
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::string> languages, only;
    std::vector<ThemeChoice> themes;
    // Each option takes one value, so the arguments are read in pairs. An option given again adds
    // to its list and does not replace the earlier value.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--size") {
            int w = 0, h = 0;
            // Both numbers must be read and be above zero: "540x960" passes, while "540" yields
            // one number and "0x960" a zero width, and both are refused.
            if (std::sscanf(value.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
                std::fprintf(stderr, "gallery: --size wants WxH, not %s\n", value.c_str());
                return 1;
            }
            sizes.emplace_back(w, h);
        } else if (arg == "--language") {
            languages.push_back(value);
        } else if (arg == "--theme") {
            auto known = std::find_if(kThemeChoices.begin(), kThemeChoices.end(),
                                      [&](ThemeChoice t) { return ThemeName(t) == value; });
            if (known == kThemeChoices.end()) {
                std::fprintf(stderr, "gallery: no theme %s (Standard, Dark, HighContrast)\n",
                             value.c_str());
                return 1;
            }
            themes.push_back(*known);
        } else if (arg == "--only") {
            only.push_back(value);
        } else {
            std::fprintf(stderr, "gallery: unknown option %s\n", arg.c_str());
            return 1;
        }
    }
    if (sizes.empty())
        sizes.emplace_back(540, 960);
    // Noted before the default is filled in: a language appears in the file name only if one was
    // asked for. A plain run writes play-540x960.png, but --language English writes
    // play-540x960-English.png.
    bool named = !languages.empty();
    if (languages.empty())
        languages.push_back("English");
    bool themed = !themes.empty();
    if (themes.empty())
        themes.push_back(ThemeChoice::Standard);
    // Set before the first backend is created, since SDL reads its driver names when it starts.
    // The 1 replaces a value the environment already has.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!std::getenv("TESSALY_DATA_DIR"))
        engine::SetAssetDir(TESSALY_SOURCE_DATA);
    std::filesystem::create_directories(out);
    int failed = 0;
    for (const Shot& shot : Shots()) {
        // An empty list means every shot.
        if (!only.empty() && std::find(only.begin(), only.end(), shot.name) == only.end())
            continue;
        for (auto [w, h] : sizes)
            for (const std::string& language : languages)
                for (ThemeChoice theme : themes) {
                    // With a language and a theme both asked for, a name reads
                    // play-540x960-German-Dark.png. Each value that varies between the pictures of
                    // one run is part of it, so they do not overwrite each other.
                    std::string file = std::string(shot.name) + "-" + std::to_string(w) + "x" +
                                       std::to_string(h) + (named ? "-" + language : "") +
                                       (themed ? "-" + std::string(ThemeName(theme)) : "") + ".png";
                    // A picture that fails is counted and the rest are still made. The exit status
                    // is 1 if there was at least one failure.
                    if (!Render(shot, w, h, language, static_cast<int>(theme), out / file))
                        ++failed;
                }
    }
    return failed ? 1 : 0;
}
