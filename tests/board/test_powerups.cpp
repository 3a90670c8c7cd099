// The power-up clearings: which pieces go, with their effects and points, and how a merge copes
// when a clearing takes one of its pieces.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game_stats.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using PowerupClearing = GameFixture;

int Score() {
    return GameStats::Instance().playerScore;
}

// One clearing with the board before and after it. A digit is a piece's level and a dot an empty
// tile; the lists may stop short of five rows, which is why the test pads them before comparing.
// The points are ten times the sum of the levels removed.
struct ClearCase {
    const char* name;
    std::function<void(GameBoard&)> use;
    BoardRows before;
    BoardRows after;
    int points;
};

class Clearing : public GameFixture, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(Clearing, RemovesThePiecesInRangeEachWithItsEffectAndPoints) {
    const ClearCase& c = GetParam();
    PlaceBoard(c.before);
    BoardRows start = Board();
    c.use(board());
    // Cleared pieces leave the board at the end of the frame, so the boards are compared after
    // one.
    Frames(1);
    BoardRows after = Padded(c.after);
    EXPECT_EQ(Board(), after);
    EXPECT_EQ(Score(), c.points);
    // A puff on every tile that lost a piece and on no other; small stars there 0.5 s later.
    for (int r = 0; r < 5; ++r) {
        for (int col = 0; col < 5; ++col) {
            // Derived from the two boards, so an empty target tile counts as not cleared and must
            // show no puff: a bomb on the empty (2, 2) of kFull gives eight puffs, not nine.
            bool cleared = start[r][col] != '.' && after[r][col] == '.';
            EXPECT_EQ(CountChildrenWithPicture(tile(r, col).gameObject(), "puff"), cleared ? 1 : 0)
                << r << ", " << col;
        }
    }
    Seconds(0.5);
    for (int r = 0; r < 5; ++r) {
        for (int col = 0; col < 5; ++col) {
            if (start[r][col] != '.' && after[r][col] == '.') {
                // Small stars whatever the level was, unlike StarEffect, which picks by the piece
                // on the tile and shows super stars on an empty one.
                EXPECT_EQ(CountChildrenWithPicture(tile(r, col).gameObject(), "stars_small"), 1)
                    << r << ", " << col;
            }
        }
    }
}

// The centre is empty, so the row and the column through it share no piece, and the combined case
// adds (3 + 4 + 6 + 7) * 10 twice, 400 in all.
const BoardRows kFull = {"12345", "23456", "34.67", "45671", "56712"};

// The corner bomb shows the block cut at the rim: from (0, 0) it reaches (0, 1), (1, 0) and (1,
// 1), worth (2 + 2 + 3) * 10 = 70. The bomb on (4, 4) finds no piece and scores 0.
INSTANTIATE_TEST_SUITE_P(Cases, Clearing,
                         ::testing::Values(ClearCase{"BombInTheMiddle",
                                                     [](GameBoard& b) { b.BombUsed(2, 2); },
                                                     kFull,
                                                     {"12345", "2...6", "3...7", "4...1", "56712"},
                                                     (3 + 4 + 5 + 4 + 6 + 5 + 6 + 7) * 10},
                                           ClearCase{"BombInTheCorner",
                                                     [](GameBoard& b) { b.BombUsed(0, 0); },
                                                     {".2345", "23456", "34567"},
                                                     {"..345", "..456", "34567"},
                                                     (2 + 2 + 3) * 10},
                                           ClearCase{"RowClearer",
                                                     [](GameBoard& b) { b.ClearRowUsed(3, 1); },
                                                     {"12345", "23456", "34567", "4.671", "56712"},
                                                     {"12345", "23456", "34567", ".....", "56712"},
                                                     (4 + 6 + 7 + 1) * 10},
                                           ClearCase{"ColumnClearer",
                                                     [](GameBoard& b) { b.ClearColumnUsed(0, 4); },
                                                     {"1234.", "23456", "34567", "45671", "56712"},
                                                     {"1234.", "2345.", "3456.", "4567.", "5671."},
                                                     (6 + 7 + 1 + 2) * 10},
                                           ClearCase{"RowAndColumnClearer",
                                                     [](GameBoard& b) {
                                                         b.ClearRowUsed(2, 2);
                                                         b.ClearColumnUsed(2, 2);
                                                     },
                                                     kFull,
                                                     {"12.45", "23.56", ".....", "45.71", "56.12"},
                                                     (3 + 4 + 6 + 7 + 3 + 4 + 6 + 7) * 10},
                                           ClearCase{"TopAndBottomLevels",
                                                     [](GameBoard& b) { b.ClearRowUsed(1, 0); },
                                                     {".....", "..7.1"},
                                                     {".....", "....."},
                                                     80},
                                           ClearCase{"NothingInRange",
                                                     [](GameBoard& b) { b.BombUsed(4, 4); },
                                                     {"1....", "....."},
                                                     {"1....", "....."},
                                                     0}),
                         [](const ::testing::TestParamInfo<ClearCase>& info) {
                             // GoogleTest builds the test's name from this, so the case names must
                             // be unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

// The merging flag belongs to the tile and outlives the piece: the piece is cleared at 0.3 s, yet
// the tile stays merging until 0.45 s, as in an undisturbed merge.
TEST_F(PowerupClearing, ReceivingPieceClearedMidMergeStillEndsTheMergeOnTime) {
    PlaceBoard({"111..", "....."});
    board().MatchAndClear();
    Seconds(0.3);
    board().BombUsed(1, 2);  // takes the receiving piece on (0, 2)
    EXPECT_EQ(Score(), 10 + 20 + 10);
    Frames(8);  // t = 0.433
    EXPECT_TRUE(tile(0, 2).isMerging);
    Frames(1);  // t = 0.45
    EXPECT_FALSE(tile(0, 2).isMerging);
    EXPECT_FALSE(board().AreTilesMerging()) << "the cascade goes on";
    Seconds(0.3);  // t = 0.75
    // The star call still comes at its time and finds the tile empty, so it shows super stars and
    // not the small ones of a level two.
    EXPECT_EQ(CountChildrenWithPicture(tile(0, 2).gameObject(), "stars_super"), 1);
    EXPECT_EQ(Board()[0], ".....");
    EXPECT_EQ(Score(), 40);
}

TEST_F(PowerupClearing, APieceClearedOnItsSlideIsCreditedOnce) {
    PlaceBoard({"1....", "11..."});  // lands on (1, 1)
    board().MatchAndClear();
    Frames(6);
    // Six frames are 0.1 s, so the piece is still on its way to (1, 1). The clearing finds it
    // through its old tile, which keeps the reference during the slide.
    board().ClearRowUsed(0, 3);  // takes the piece sliding from (0, 0)
    // Merge amount plus the cleared piece. The other absorbed piece adds its 10 later, and the
    // cleared one must not be credited again then: 30 at the end, not 40.
    EXPECT_EQ(Score(), 10 + 10);
    Seconds(1);
    EXPECT_EQ(Board(), (BoardRows{".....", ".2...", ".....", ".....", "....."}));
    EXPECT_EQ(Score(), 10 + 10 + 10) << "merge amount, the other absorbed piece, the cleared one";
}

TEST_F(PowerupClearing, TwoClearingsOfOnePieceInOneFrameCreditItOnce) {
    PlaceBoard({"3....", "....."});
    // Both clearings reach (0, 0) before a frame end can remove the piece. Its credit is 3 * 10 =
    // 30, so a second one would make 60.
    board().ClearRowUsed(0, 2);
    board().ClearColumnUsed(2, 0);
    Frames(1);
    EXPECT_EQ(Board()[0], ".....");
    EXPECT_EQ(Score(), 30);
}

}  // namespace
}  // namespace Velmora::Tessaly
