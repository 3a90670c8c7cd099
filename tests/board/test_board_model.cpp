// The board model: the scene's tiles and their grid, a scene that lacks a tile, the grid
// helpers and the emptiness of a tile whose piece was destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/game_board.h"
#include "platform/headless_backend.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "scenes/game_scene_parts.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using BoardModel = GameFixture;

// Checks the loaded scene from both sides: the names and parent of the tile objects, and the row,
// column and board that each Tile component holds. A mismatch between the two would send a drop to
// a different tile than the one shown.
TEST_F(BoardModel, SceneLoadsWithTheTwentyFiveTilesOnTheirGridPositions) {
    EXPECT_TRUE(board().ready());
    for (const auto& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_EQ(Object("GameBoardPanel").childCount(), 25);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            Tile& t = tile(r, c);
            // Object names count from 1 while rows and columns count from 0, so tile (2, 4) is
            // TileRow3Column5.
            std::string name = "TileRow" + std::to_string(r + 1) + "Column" + std::to_string(c + 1);
            EXPECT_EQ(t.gameObject().name, name);
            EXPECT_EQ(t.row, r) << name;
            EXPECT_EQ(t.column, c) << name;
            EXPECT_EQ(t.gameBoard.get(), &board()) << name;
        }
    }
    EXPECT_EQ(board().GetTileAt(2, 4), Object("TileRow3Column5").GetComponent<Tile>());
    // Row 0 is the top row, column 0 the left column.
    EXPECT_GT(CenterOf(tile(0, 0).gameObject()).y, CenterOf(tile(4, 0).gameObject()).y);
    EXPECT_LT(CenterOf(tile(0, 0).gameObject()).x, CenterOf(tile(0, 4).gameObject()).x);
    EXPECT_EQ(board().highestMergeLevelAchieved, 1);
    EXPECT_EQ(engine::Instance<GameBoard>(), &board());
}

// A game scene with one tile object renamed away, or replaced by an object without a Tile.
struct BrokenScene {
    // Also becomes the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Runs inside the scene's builder, right after the complete scene has been built.
    std::function<void(engine::Engine&)> breakIt;
    // The log text expected exactly once at error level.
    const char* error;
};

// Uses its own engine instead of GameFixture, because each case has to damage the scene while it
// is being built.
class BrokenBoard : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(BrokenBoard, FailsAtLoadNamingTheMissingObjectAndRefusesToRun) {
    engine::HeadlessBackend backend;
    engine::LogCapture log;
    engine::Engine engine(backend);
    const BrokenScene& c = GetParam();
    // Building and breaking happen in one builder, so the board must look up its tiles after the
    // builder returns for the damage to be noticed.
    engine.RegisterScene("Broken", [&](engine::Engine& e) {
        BuildGameScene(e);
        c.breakIt(e);
    });
    // The load itself succeeds; the missing tile shows only in the log and in ready().
    ASSERT_TRUE(engine.LoadSceneNow("Broken"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1) << c.name;

    GameBoard& b = *engine.Find("GameBoardPanel")->GetComponent<GameBoard>();
    // A board that is not ready still answers every query below, with the value that lets nothing
    // happen: no placement, no game over, no room for a pair and no neighbours, although (2, 2) is
    // the centre tile.
    EXPECT_FALSE(b.ready());
    EXPECT_FALSE(b.CanPlacePieceOnTile(0, 0));
    EXPECT_FALSE(b.isGameOver());
    EXPECT_FALSE(b.CheckForDoubleSpace());
    EXPECT_TRUE(b.SurroundingTiles(2, 2).empty());
    // These two return nothing to compare; the test is that they and the following 60 frames, one
    // second of game time, run through without a crash.
    b.MatchAndClear();
    b.BombUsed(1, 1);
    for (int i = 0; i < 60; ++i)
        engine.Frame(1.0f / 60.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BrokenBoard,
    ::testing::Values(BrokenScene{"RenamedTile",
                                  [](engine::Engine& e) {
                                      e.Find("TileRow3Column5")->name = "Elsewhere";
                                  },
                                  "GameBoard: the scene has no tile object TileRow3Column5"},
                      BrokenScene{"ObjectWithoutTile",
                                  [](engine::Engine& e) {
                                      // The name is still found here, but on an object without the
                                      // component, so this case reaches a different message than
                                      // the renamed tile does.
                                      e.Find("TileRow2Column4")->name = "Elsewhere";
                                      e.CreateObject("TileRow2Column4", e.Find("GameBoardPanel"));
                                  },
                                  "GameBoard: the object TileRow2Column4 has no Tile"}),
    [](const ::testing::TestParamInfo<BrokenScene>& info) { return std::string(info.param.name); });

// Covers both edges of each axis, 0 and 4, and the first values beyond them, -1 and 5. The
// smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so its
// negation would have a wider type.
TEST(ValidTile, AcceptsExactlyZeroToFourOnBothAxes) {
    struct Case {
        int row, column;
        bool valid;
    } cases[] = {{0, 0, true},   {4, 4, true},   {2, 3, true},  {-1, 0, false},
                 {0, -1, false}, {5, 0, false},  {0, 5, false}, {-2147483647 - 1, 0, false},
                 {0, 99, false}, {-1, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(GameBoard::ValidTile(c.row, c.column), c.valid) << c.row << ", " << c.column;
}

TEST_F(BoardModel, ClearingAnEntryOfACopyLeavesTheBoardAndTheTileUnchanged) {
    PlacePiece(2, 3, PieceValue::levelTwo, 1);
    TileGrid copy;
    GameBoard::CopyBoard(board().gameBoard, copy);
    // The copy holds handles to the same tiles, not new tiles; setting an entry to null drops only
    // that handle.
    EXPECT_EQ(copy[2][3].get(), &tile(2, 3));
    copy[2][3] = nullptr;
    EXPECT_EQ(board().gameBoard[2][3].get(), &tile(2, 3));
    EXPECT_EQ(board().GetTileAt(2, 3), &tile(2, 3));
    EXPECT_TRUE(tile(2, 3).gamePiece);
}

TEST_F(BoardModel, ATileReadsEmptyFromTheEndOfTheFrameInWhichItsPieceWasDestroyed) {
    GamePiece& piece = PlacePiece(1, 1, PieceValue::levelOne, 1);
    // A second handle, taken before the destruction, shows that the tile's own handle is not the
    // only one to turn empty.
    engine::Ref<GamePiece> held = tile(1, 1).gamePiece;
    piece.DestroyPiece();
    EXPECT_TRUE(tile(1, 1).gamePiece) << "still there until the frame ends";
    // Until the frame ends the piece still occupies its tile, so code that destroys and places
    // within one frame is refused.
    EXPECT_FALSE(board().CanPlacePieceOnTile(1, 1));
    Frames(1);
    EXPECT_FALSE(tile(1, 1).gamePiece);
    EXPECT_TRUE(board().CanPlacePieceOnTile(1, 1));
    EXPECT_FALSE(held) << "every handle to the piece reads absent";
}

}  // namespace
}  // namespace Velmora::Tessaly
