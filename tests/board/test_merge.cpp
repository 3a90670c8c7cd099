// The merge cascade: which pieces form a group, where a merge lands, what it earns, how passes
// chain, the top-level clearing and the end of the game.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/merge_cases.h"
#include "core/game_stats.h"
#include "flow/game_over.h"
#include "pieces/extra_manager.h"
#include "platform/instance.h"
#include "services/take_shot.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using Merge = GameFixture;

// Reads the shared GameStats instance, so the absolute totals expected below hold only when a test
// starts from a score of zero.
int Score() {
    return GameStats::Instance().playerScore;
}

class GroupSearch : public GameFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupSearch, MergesOrthogonalGroupsOfThreeOrMoreOntoTheLatestPiece) {
    const GroupCase& c = GetParam();
    PlaceBoard(c.before);
    board().MatchAndClear();
    // Merges run over time, so the clock must advance before the board is read. Two seconds leave
    // room for chained passes, and the last check confirms that none is still running.
    Seconds(2);
    EXPECT_EQ(Board(), Padded(c.after));
    EXPECT_EQ(Score(), c.points);
    EXPECT_EQ(engine::Instance<ExtraManager>()->bombNum, c.bombs);
    EXPECT_FALSE(board().AreTilesMerging());
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupSearch, ::testing::ValuesIn(GroupCases()),
                         [](const ::testing::TestParamInfo<GroupCase>& info) {
                             // The case name becomes part of the test name, so it must be unique
                             // and hold only letters, digits and underscores, or GoogleTest
                             // rejects it.
                             return std::string(info.param.name);
                         });

TEST_F(Merge, TheReceivingTileIsTheOneWhosePieceHasTheHighestStamp) {
    // The highest stamp sits in the middle, so neither the first nor the last tile of the row
    // could pass for the receiver by position alone.
    PlacePiece(0, 0, PieceValue::levelOne, 5);
    GamePiece& latest = PlacePiece(0, 1, PieceValue::levelOne, 9);
    PlacePiece(0, 2, PieceValue::levelOne, 3);
    board().MatchAndClear();
    Seconds(1);
    EXPECT_EQ(Board()[0], ".2...");
    // The receiving piece is raised a level in place, not replaced by a new object, so a pointer
    // to it stays valid across the merge.
    EXPECT_EQ(tile(0, 1).gamePiece.get(), &latest);
    EXPECT_EQ(latest.idNum, 9) << "only placement writes the stamp";
}

TEST_F(Merge, TestTileCollectsTheGroupDepthFirstUpLeftDownRight) {
    PlaceBoard({".....", "..1..", ".111.", "..1..", "....."});
    TileGrid copy;
    // The search marks a tile as visited by clearing its entry, so it works on a copy and the real
    // board keeps its tiles.
    GameBoard::CopyBoard(board().gameBoard, copy);
    TileList group;
    board().TestTile(2, 2, copy, nullptr, group);
    std::vector<std::pair<int, int>> order;
    for (const auto& t : group)
        order.emplace_back(t->row, t->column);
    // Each arm of the plus has no neighbour but the centre, so the order of the arms is exactly
    // the order in which directions are tried from (2, 2).
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 2}, {1, 2}, {2, 1}, {3, 2}, {2, 3}}));
    for (const auto& t : group)
        EXPECT_FALSE(copy[t->row][t->column]) << "visited entries are cleared in the copy";
    EXPECT_TRUE(board().gameBoard[2][2]);
}

TEST_F(Merge, OnEqualStampsTheMergeLandsOnTheGroupsFirstTileInScanOrder) {
    // Column by column, the scan meets (2, 1) before (1, 2).
    for (auto [r, c] : {std::pair{1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 2}})
        PlacePiece(r, c, PieceValue::levelOne, 7);
    // With all five stamps at 7 no later tile outranks the first one found, so the merge stays on
    // (2, 1) although the search reaches the centre next.
    board().MatchAndClear();
    Seconds(1);
    EXPECT_EQ(Board(), (BoardRows{".....", ".....", ".2...", ".....", "....."}));
}

TEST_F(Merge, APieceThatJoinsALevelTwoPairReceivesTheMergeAndEarnsSixty) {
    PlaceBoard({"22...", "....."});
    PlacePiece(1, 1, PieceValue::levelTwo, 10);  // touches (0,1) only: a bent group
    board().MatchAndClear();
    Seconds(1);
    EXPECT_EQ(Board()[0], ".....");
    EXPECT_EQ(Board()[1], ".3...");
    // All three pieces count, the receiver included: 3 x 20.
    EXPECT_EQ(Score(), 60);
}

TEST_F(Merge, AMergedPieceThatCompletesANewGroupMergesInTheNextPass) {
    PlaceBoard({"111..", "..22.", "....."});
    board().MatchAndClear();
    Seconds(0.5);
    // The first merge is finished, while the two old levelTwo pieces still stand because their own
    // merge has only started. The new piece keeps its older stamp, so (1, 3) receives the second
    // merge.
    EXPECT_EQ(Board(), (BoardRows{"..2..", "..22.", ".....", ".....", "....."}));
    EXPECT_TRUE(tile(1, 3).isMerging) << "the second pass has begun";
    Seconds(1);
    EXPECT_EQ(Board(), (BoardRows{".....", "...3.", ".....", ".....", "....."}));
    EXPECT_EQ(Score(), 30 + 60);
}

TEST_F(Merge, TwoGroupsOfOneScanMergeLowestLevelFirstInSeparatePasses) {
    // The scan meets the levelFour group first; the levelTwo group merges first all the same.
    PlaceBoard({"444..", ".....", "222.."});
    board().MatchAndClear();
    // Short enough to fall inside the first pass: only its receiver is flagged as merging, and the
    // other group has not moved.
    Seconds(0.3);
    EXPECT_TRUE(tile(2, 2).isMerging);
    EXPECT_FALSE(tile(0, 2).isMerging);
    EXPECT_EQ(Board()[0], "444..");
    Seconds(0.2);
    EXPECT_EQ(Board()[2], "..3..");
    EXPECT_TRUE(tile(0, 2).isMerging) << "the levelFour group merges in the next pass";
    Seconds(1);
    EXPECT_EQ(Board(), (BoardRows{"..5..", ".....", "..3..", ".....", "....."}));
    EXPECT_EQ(Score(), 60 + 120);
    // The level recorded is that of the pieces merged, 4, not that of the levelFive piece they
    // produce.
    EXPECT_EQ(board().highestMergeLevelAchieved, 4);
}

TEST_F(Merge, HighestMergeLevelFollowsTheMergesAndNeverDecreases) {
    PlaceBoard({"111.."});
    board().MatchAndClear();
    Seconds(1);
    EXPECT_EQ(board().highestMergeLevelAchieved, 1) << "levelOne merges produce index 1";
    EXPECT_EQ(board().currentMergeLevel, 1);
    PlaceBoard({".....", "333..", "....."}, 10);
    board().MatchAndClear();
    Seconds(1);
    EXPECT_EQ(board().GetHighestMergeLevelAchieved(), 3);
    PlaceBoard({".....", ".....", ".....", "111.."}, 20);
    board().MatchAndClear();
    Seconds(1);
    // The current level follows the latest merge back down from 3 to 1, while the highest one
    // stays at 3.
    EXPECT_EQ(board().currentMergeLevel, 1);
    EXPECT_EQ(board().GetHighestMergeLevelAchieved(), 3);
}

TEST_F(Merge, ThreeLevelSevenPiecesMergeSilentlyThenClearTheirBlockAndEarnABomb) {
    PlaceBoard({"7771.", "1234.", "5...."});
    board().MatchAndClear();
    EXPECT_EQ(Score(), 0) << "no amount for the receiving piece";
    Seconds(0.5);
    EXPECT_EQ(Score(), 140) << "70 for each absorbed piece";
    EXPECT_EQ(tile(0, 2).gamePiece->pieceValue, PieceValue::levelSeven);
    EXPECT_FALSE(tile(0, 2).isMerging);
    EXPECT_EQ(audio().Count("MergeSmall"), 0);
    EXPECT_EQ(audio().Count("MergeBig"), 0);
    EXPECT_EQ(board().highestMergeLevelAchieved, 7);

    // Half a second has already run, so this recovers the moment of the MatchAndClear call, from
    // which the delay of the clearing is measured.
    double start = Now() - 0.5;
    // At 60 frames a second, 14 frames add 0.2333 to 0.5 and stop one frame short of the clearing.
    // The next frame reaches 0.75.
    Frames(14);  // t = 0.7333
    EXPECT_EQ(audio().Count("MergeBig"), 0);
    EXPECT_EQ(Board()[1], "1234.");
    Frames(1);  // t = 0.75
    ASSERT_EQ(PlayTimes("MergeBig").size(), 1u);
    EXPECT_NEAR(PlayTimes("MergeBig")[0] - start, 0.75, 1e-4);
    EXPECT_EQ(CountChildrenWithPicture(tile(0, 2).gameObject(), "stars_large"), 1);
    // The block is the receiver at (0, 2) and its neighbours, diagonals included, cut off at the
    // board's edge: rows 0 to 1, columns 1 to 3. Column 0 lies outside it, so the 1 and the 5
    // survive.
    EXPECT_EQ(Board(), (BoardRows{".....", "1....", "5....", ".....", "....."}));
    // Each cleared piece pays ten times its level. The levelSeven receiver, unpaid at the merge,
    // earns its 70 here, for a total of 310.
    EXPECT_EQ(Score(), 140 + 10 + 20 + 30 + 40 + 70);
    EXPECT_EQ(engine::Instance<ExtraManager>()->bombNum, 1);
    EXPECT_EQ(engine::Instance<ExtraManager>()->bombNumTxt->text, "x1");
    EXPECT_EQ(engine::Instance<ExtraManager>()->holder->childCount(), 1);
    EXPECT_EQ(audio().Count("MergeSmall"), 0);
}

TEST_F(Merge, ALevelSevenMergeInACornerClearsOnlyTheFourTilesOfItsBlock) {
    PlacePiece(0, 1, PieceValue::levelSeven, 1);
    PlacePiece(1, 0, PieceValue::levelSeven, 2);
    // The highest stamp pulls the merge into the corner, where the block shrinks to rows 0 to 1
    // and columns 0 to 1. The pieces at (0, 2) and (2, 2) lie just outside it.
    PlacePiece(0, 0, PieceValue::levelSeven, 3);
    PlacePiece(1, 1, PieceValue::levelTwo, 4);
    PlacePiece(0, 2, PieceValue::levelOne, 5);
    PlacePiece(2, 2, PieceValue::levelThree, 6);
    board().MatchAndClear();
    Seconds(1);
    EXPECT_EQ(Board(), (BoardRows{"..1..", ".....", "..3..", ".....", "....."}));
    EXPECT_EQ(Score(), 140 + 20 + 70);
    EXPECT_EQ(engine::Instance<ExtraManager>()->bombNum, 1);
}

TEST_F(Merge, AFullBoardWithNoGroupEndsTheGameAtOnce) {
    // In this checkerboard no two orthogonal neighbours match, so no group can form.
    PlaceBoard({"12121", "21212", "12121", "21212", "12121"});
    ASSERT_FALSE(engine::Instance<GameOver>()->gameIsOver);
    board().MatchAndClear();
    // No frame runs between the call and this check, so the end of the game must be decided inside
    // MatchAndClear itself.
    EXPECT_TRUE(engine::Instance<GameOver>()->gameIsOver);
    EXPECT_TRUE(Object("GameOverPanel").activeSelf());
    EXPECT_FALSE(engine::Instance<Plus::TakeShot>()->GetScreenshotTexture())
        << "the capture has begun";
    // The screenshot is not ready at once. It needs frames to run, and four are enough.
    Frames(4);
    ASSERT_TRUE(engine::Instance<Plus::TakeShot>()->GetScreenshotTexture());
}

TEST_F(Merge, AFullBoardWithAGroupDoesNotEndTheGame) {
    // One changed piece, at (0, 1), joins four levelOne pieces: (0, 0), (0, 1), (0, 2) and (1, 1).
    // The first pass therefore frees three tiles.
    PlaceBoard({"11121", "21212", "12121", "21212", "12121"});
    board().MatchAndClear();
    // The board is still full at this moment, so a pending group alone must hold back the end of
    // the game.
    EXPECT_FALSE(engine::Instance<GameOver>()->gameIsOver);
    Seconds(2);
    EXPECT_FALSE(engine::Instance<GameOver>()->gameIsOver) << "the merge freed tiles";
    EXPECT_FALSE(Object("GameOverPanel").activeSelf());
}

}  // namespace
}  // namespace Velmora::Tessaly
