// The placement and game-over queries.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using Queries = GameFixture;
using Coords = std::vector<std::pair<int, int>>;

// Keeps the list's order, so the comparisons below check the sequence as well as the tiles.
Coords CoordsOf(const TileList& tiles) {
    Coords out;
    for (const auto& t : tiles)
        out.emplace_back(t->row, t->column);
    return out;
}

// Neighbours off the board are left out, so the length is 4 at a corner, 6 at a rim and 9 inside.
// For (0, 3), row 0 gives (0, 2) and (0, 4), row 1 gives three tiles, and (0, 3) itself closes the
// list.
TEST_F(Queries, SurroundingTilesListTheBlockRowByRowWithTheCentreLast) {
    struct Case {
        int row, column;
        Coords expected;
    } cases[] = {
        {0, 0, {{0, 1}, {1, 0}, {1, 1}, {0, 0}}},
        {2, 2, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {2, 2}}},
        {4, 4, {{3, 3}, {3, 4}, {4, 3}, {4, 4}}},
        {0, 3, {{0, 2}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {0, 3}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoordsOf(board().SurroundingTiles(c.row, c.column)), c.expected)
            << c.row << ", " << c.column;
}

TEST_F(Queries, RowAndColumnListsRunInOrderAndAreEmptyOffTheBoard) {
    // The row query goes by its first argument and the column query by its second, so (3, 1) lists
    // row 3.
    EXPECT_EQ(CoordsOf(board().AllRowTiles(3, 1)),
              (Coords{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}));
    EXPECT_EQ(CoordsOf(board().AllColumnTiles(0, 4)),
              (Coords{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_TRUE(board().AllRowTiles(5, 0).empty());
    EXPECT_TRUE(board().AllColumnTiles(0, -1).empty());
    // The unused coordinate does not matter.
    EXPECT_EQ(CoordsOf(board().AllRowTiles(1, 99)).size(), 5u);
}

// Adjacent means sharing a side: the checkerboard has 13 empty tiles that touch at their corners
// and gives false, while (1, 0) and (2, 0) at the left rim are enough for true.
TEST_F(Queries, CheckForDoubleSpaceFindsTwoAdjacentEmptyTilesAnywhere) {
    struct Case {
        const char* what;
        BoardRows rows;
        bool expected;
    } cases[] = {
        {"empty board", {".....", ".....", ".....", ".....", "....."}, true},
        {"full board", {"12121", "21212", "12121", "21212", "12121"}, false},
        {"checkerboard of empties", {".1.1.", "1.1.1", ".1.1.", "1.1.1", ".1.1."}, false},
        {"pair at the top rim", {"11..1", "21212", "12121", "21212", "12121"}, true},
        {"pair at the bottom right corner", {"12121", "21212", "12121", "21211", "121.."}, true},
        {"vertical pair at the left rim", {"12121", ".1212", ".2121", "21212", "12121"}, true},
        {"lone empties apart", {".2121", "21212", "12.21", "21212", "1212."}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        PlaceBoard(c.rows);
        EXPECT_EQ(board().CheckForDoubleSpace(), c.expected) << c.what;
    }
}

TEST_F(Queries, TheGameIsOverExactlyWhenEveryTileHoldsAPiece) {
    PlaceBoard({"12121", "21212", "12.21", "21212", "12121"});
    EXPECT_FALSE(board().isGameOver());
    PlacePiece(2, 2, PieceValue::levelSeven, 30);
    // No frame runs after the last gap at (2, 2) is filled: the answer changes as soon as the
    // piece is placed.
    EXPECT_TRUE(board().isGameOver());
}

TEST_F(Queries, CanPlacePieceOnTileIsFalseOffTheBoardAndOnOccupiedTiles) {
    GamePiece& piece = PlacePiece(1, 1, PieceValue::levelOne, 1);
    EXPECT_FALSE(board().CanPlacePieceOnTile(-1, 2));
    EXPECT_FALSE(board().CanPlacePieceOnTile(0, 5));
    EXPECT_FALSE(board().CanPlacePieceOnTile(5, 0));
    EXPECT_FALSE(board().CanPlacePieceOnTile(1, 1));
    EXPECT_TRUE(board().CanPlacePieceOnTile(0, 0));
    // Destruction takes effect at a frame end, so a frame has to pass before the tile counts as
    // free again.
    piece.DestroyPiece();
    Frames(1);
    EXPECT_TRUE(board().CanPlacePieceOnTile(1, 1)) << "destroyed in an earlier frame";
}

}  // namespace
}  // namespace Velmora::Tessaly
