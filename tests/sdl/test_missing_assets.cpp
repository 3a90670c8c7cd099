// The desktop game with no font and no sound file at all: each missing file is said once, and a
// whole game is still played through the pointer, drawn, ended (its screenshot taken), restarted
// and begun.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/game_board.h"
#include "core/game_stats.h"
#include "core/sim_tags.h"
#include "flow/game_over.h"
#include "pieces/generate_pieces.h"
#include "pieces/two_piece.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "scenes/scenes.h"
#include "sdl_fixture.h"

namespace {

namespace T = Velmora::Tessaly;
namespace fs = std::filesystem;

// Plays the game headlessly against a temporary folder holding links to the art, translations and
// settings, beside an empty font folder. SetUp builds that folder, then the backend, then the
// engine on top of it, and loads GameScene. The helpers act only through pointer input followed by
// frames, so each move runs the game's own handling. The test repeats PlaceTheOffer until GameOver
// reports the end, taps restart, and finally reads the captured log.
class MissingAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        // The game's data without its sounds, and font folders without a font.
        root = fs::temp_directory_path() / ("tessaly-missing-assets-" + std::to_string(::getpid()));
        // Leftovers under the same process id would make create_symlink throw, because it does not
        // replace an existing link.
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "fonts");
        for (const char* part : {"art", "i18n", "settings.json"})
            fs::create_symlink(sdltest::AssetDir() / part, root / "data" / part);
        sdltest::UseDummyDrivers();
        engine::sdl::BackendOptions options;
        options.width = 540;
        options.height = 960;
        options.hidden = true;
        options.assetDir = root / "data";
        options.fontDirs = {root / "fonts"};
        std::string error;
        backend = engine::sdl::SdlBackend::Create(options, error);
        ASSERT_TRUE(backend) << error;
        ASSERT_TRUE(backend->audio().Open()) << "the dummy sound device does not open";
        engine = std::make_unique<engine::Engine>(*backend);
        T::RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow("GameScene"));
    }
    void TearDown() override {
        // The engine holds on to the backend it was built with, so it goes first; the folder is
        // deleted once neither is left.
        engine.reset();
        backend.reset();
        fs::remove_all(root);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(1.0f / 60);
    }
    static engine::Vec2 Centre(const engine::GameObject& obj) {
        auto c = obj.transform().GetWorldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    // The press gets a frame of its own, then six equal steps get one each: from x 100 to x 400
    // the pointer passes 150, 200, 250 and so on, so the game sees a moving drag rather than a
    // jump.
    void Drag(engine::Vec2 from, engine::Vec2 to) {
        engine->input().Press(from);
        Frames(1);
        for (int i = 1; i <= 6; ++i) {
            engine->input().Move(from + (to - from) * (static_cast<float>(i) / 6));
            Frames(1);
        }
        engine->input().Release(to);
        Frames(1);
    }
    // Press and release share one frame and one point, so nothing moves in between.
    void Tap(engine::Vec2 at) {
        engine->input().Press(at);
        engine->input().Release(at);
        Frames(1);
    }
    T::GameBoard& board() { return *engine::Instance<T::GameBoard>(); }
    // The piece on offer is the starting tile's third child; callers take null to mean that none
    // is dealt yet.
    engine::GameObject* Offer() {
        return engine::Instance<T::GeneratePieces>()->startingTile->GetChild(2);
    }
    bool Empty(int r, int c) { return !board().GetTileAt(r, c)->gamePiece; }
    engine::Vec2 TileCentre(int r, int c) { return Centre(board().GetTileAt(r, c)->gameObject()); }

    // The piece on offer onto the first tile where it fits (a pair across, or upright after a
    // tap); false when nothing fits.
    bool PlaceTheOffer() {
        engine::GameObject* offer = Offer();
        if (!offer)
            return false;
        auto* pair = offer->GetComponent<T::TwoPiece>();
        for (int turn = 0; turn < (pair ? 2 : 1); ++turn)
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c) {
                    // The partner's tile is to the right on turn 0 and one row further on turn 1:
                    // for (2,3) that is (2,4), then (3,3). The range check comes before Empty, so
                    // no tile off the board is looked up.
                    int r2 = r + turn, c2 = c + 1 - turn;
                    if (!Empty(r, c) || (pair && (r2 > 4 || c2 > 4 || !Empty(r2, c2))))
                        continue;
                    // The pair is turned only once an upright place is found, and piece1's centre
                    // is read again afterwards for the drag.
                    if (turn == 1)
                        Tap(Centre(*pair->piece1));
                    Drag(Centre(pair ? *pair->piece1 : *offer), TileCentre(r, c));
                    return true;
                }
        return false;
    }

    fs::path root;
    engine::LogCapture log;
    std::unique_ptr<engine::sdl::SdlBackend> backend;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(MissingAssets, EachIsSaidOnceAndAWholeGameIsPlayedAndDrawn) {
    // The limit of 1000 moves ends the loop even if the game never does; the assertion after it
    // then fails.
    for (int moves = 0; moves < 1000 && !engine::Instance<T::GameOver>()->gameIsOver; ++moves) {
        // Waits up to 120 frames, two seconds of game time, for a new piece and for merging to
        // finish.
        for (int i = 0; i < 120 && (!Offer() || board().AreTilesMerging()); ++i)
            Frames(1);
        // The game can end during that wait, when there may be nothing left to place.
        if (engine::Instance<T::GameOver>()->gameIsOver)
            break;
        ASSERT_TRUE(PlaceTheOffer()) << "the piece on offer fits nowhere, yet the game goes on";
        Frames(30);
    }
    ASSERT_TRUE(engine::Instance<T::GameOver>()->gameIsOver);
    EXPECT_GT(T::GameStats::Instance().playerScore, 0);
    Frames(30);  // the panel slides in; the screenshot has been taken
    engine::GameObject* restart = nullptr;
    engine->ForEachObject([&](engine::GameObject& obj) {
        if (auto* id = obj.GetComponent<T::ControlId>(); id && id->id == "restart")
            restart = &obj;
    });
    ASSERT_NE(restart, nullptr);
    Tap(Centre(*restart));
    Frames(30);
    ASSERT_NE(Offer(), nullptr) << "the new game deals no piece";
    ASSERT_TRUE(PlaceTheOffer());
    int onBoard = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            onBoard += Empty(r, c) ? 0 : 1;
    EXPECT_GE(onBoard, 1) << "the first piece of the new game does not land";

    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error)
            errors.push_back(line.text);
    auto said = [&](const std::string& part) {
        return std::count_if(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(said("fonts-dejavu-core"), 1) << "the missing font is said once";
    EXPECT_GE(said("Sound file not found: "), 1);
    // Different missing sounds give different lines and may each appear; the same text twice
    // fails.
    for (const std::string& text : errors)
        EXPECT_EQ(std::count(errors.begin(), errors.end(), text), 1) << "said again: " << text;
}

}  // namespace
