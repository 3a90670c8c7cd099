// The board's rules on plain values, without an engine: the cascade table the scene's board
// also plays, the scan and tie orders, the lists, the pair's landing and stamps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_rules.h"
#include "board/merge_cases.h"

namespace Velmora::Tessaly::rules {
namespace {

// Rows of '.' and '1'..'7', stamped 1, 2, 3 ... in reading order.
Cells FromRows(const std::vector<std::string>& rows) {
    // Cells start empty, so rows left out of the input stay empty. Levels are zero-based: '1' is
    // level 0 and '7' is level 6. A '.' uses up no stamp, so "1.2" gives level 0 with stamp 1 and
    // level 1 with stamp 2.
    Cells cells{};
    int stamp = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] >= '1' && rows[r][c] <= '7')
                cells[r][c] = {rows[r][c] - '1', ++stamp};
    return cells;
}

std::vector<std::string> Rows(const Cells& cells) {
    // The reverse of FromRows without the stamps. It writes every row of the board, which is why
    // expected boards go through Padded before the comparison.
    std::vector<std::string> rows;
    for (const auto& line : cells) {
        std::string text;
        for (const Cell& cell : line)
            text += cell.empty() ? '.' : static_cast<char>('1' + cell.level);
        rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> Padded(std::vector<std::string> rows) {
    // Lets a case list only its upper rows; the rest are filled in as empty.
    rows.resize(NUM_OF_TILES_PER_LINE, ".....");
    return rows;
}

class RulesCascade : public ::testing::TestWithParam<GroupCase> {};

TEST_P(RulesCascade, LeavesTheBoardAndEarnsThePointsTheSceneDoes) {
    const GroupCase& c = GetParam();
    Cells cells = FromRows(c.before);
    // PlayCascade changes cells in place, so the board compared next is the one left after the
    // last pass.
    CascadeResult result = PlayCascade(cells);
    EXPECT_EQ(Rows(cells), Padded(c.after));
    EXPECT_EQ(result.points, c.points);
    EXPECT_EQ(result.bombs, c.bombs);
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesCascade, ::testing::ValuesIn(GroupCases()),
                         [](const ::testing::TestParamInfo<GroupCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Rules, GroupsComeDepthFirstUpLeftDownRightAndInScanOrderWithinALevel) {
    Cells cells = FromRows({".....", "..1..", ".111.", "..1..", "2...2"});
    // Level 1 is drawn as '2', so these join the two corner pieces into two separate groups of
    // three. Their stamps are 0 because grouping looks only at level and position.
    cells[4][1] = {1, 0};
    cells[4][3] = {1, 0};
    cells[3][0] = {1, 0};
    cells[3][4] = {1, 0};
    // Column by column; the levelOne group sorts before both levelTwo groups, which keep their
    // scan order.
    std::vector<Coords> groups = FindGroups(cells);
    ASSERT_EQ(groups.size(), 3u);
    // From (2, 1) only the right neighbour matches. At (2, 2) the search goes up to (1, 2), skips
    // the visited left tile, then goes down to (3, 2) and right to (2, 3). The scan meets (3, 0)
    // in column 0 earlier, yet that group comes second because its level is higher.
    EXPECT_EQ(groups[0], (Coords{{2, 1}, {2, 2}, {1, 2}, {3, 2}, {2, 3}}));
    EXPECT_EQ(groups[1], (Coords{{3, 0}, {4, 0}, {4, 1}}));
    EXPECT_EQ(groups[2], (Coords{{4, 3}, {4, 4}, {3, 4}}));
}

TEST(Rules, AMergeLandsOnTheHighestStampAndOnTheFirstTileOfATie) {
    Cells cells{};
    cells[0][0] = {0, 5};
    cells[0][1] = {0, 9};
    cells[0][2] = {0, 3};
    // The result is an index into the list passed in, not a tile: stamp 9 is at index 1.
    EXPECT_EQ(ReceivingIndex(cells, {{0, 0}, {0, 1}, {0, 2}}), 1u);
    cells[0][1].stamp = 5;
    // The stamps in list order are now 3, 5, 5, so the tie goes to index 1, which this time is
    // tile (0, 0).
    EXPECT_EQ(ReceivingIndex(cells, {{0, 2}, {0, 0}, {0, 1}}), 1u);
}

TEST(Rules, PointsPerStepAndTheMergedLevel) {
    EXPECT_EQ(PiecePoints(0), 10);
    EXPECT_EQ(PiecePoints(kTopLevel), 70);
    EXPECT_EQ(ReceivingPoints(2), 30);
    // At the top level the receiving piece earns nothing in the merge because it is counted when
    // its block is cleared. In TopLevelClearsItsBlock the other two 7s give 140, the neighbours 10
    // + 20 + 30 + 40, and the receiving piece its 70 there.
    EXPECT_EQ(ReceivingPoints(kTopLevel), 0);
    EXPECT_EQ(MergedLevel(kTopLevel), 7);
    // The 1s merge into a 2 that joins the two 2s for a second merge, but the highest merge is
    // that of the 3s: cells of level 2, reported as 3.
    Cells cells = FromRows({"111..", "..22.", ".....", ".....", "333.."});
    EXPECT_EQ(PlayCascade(cells).highest, 3);
}

TEST(Rules, BlocksRowsAndColumnsListTheirTilesInOrder) {
    // Neighbours come in reading order with the centre last; a corner has three of them.
    EXPECT_EQ(Surrounding(0, 0), (Coords{{0, 1}, {1, 0}, {1, 1}, {0, 0}}));
    EXPECT_EQ(Surrounding(4, 4), (Coords{{3, 3}, {3, 4}, {4, 3}, {4, 4}}));
    EXPECT_EQ(RowTiles(3), (Coords{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}));
    // A line off the board gives an empty list, so clearing it would touch nothing.
    EXPECT_TRUE(RowTiles(5).empty());
    EXPECT_TRUE(ColumnTiles(-1).empty());
    Cells cells = FromRows({".....", "....7", "...1."});
    // Only the 7 lies in column 4; the 1 at (2, 3) is outside it and adds nothing.
    EXPECT_EQ(Clear(cells, ColumnTiles(4)), 70);
    EXPECT_EQ(Clear(cells, RowTiles(0)), 0);
}

TEST(Rules, PlacementFullnessAndRoomForAPair) {
    Cells full = FromRows({"12121", "21212", "12121", "21212", "12121"});
    EXPECT_TRUE(IsFull(full));
    EXPECT_FALSE(HasDoubleSpace(full));
    // Thirteen tiles are empty but no two share an edge, so the board has room for single pieces
    // and none for a pair.
    Cells checker = FromRows({".1.1.", "1.1.1", ".1.1.", "1.1.1", ".1.1."});
    EXPECT_FALSE(IsFull(checker));
    EXPECT_FALSE(HasDoubleSpace(checker));
    // Room side by side, at (4, 3) and (4, 4); the next board has it one above the other, at (1,
    // 0) and (2, 0).
    EXPECT_TRUE(HasDoubleSpace(FromRows({"12121", "21212", "12121", "21211", "121.."})));
    EXPECT_TRUE(HasDoubleSpace(FromRows({"12121", ".1212", ".2121", "21212", "12121"})));
    EXPECT_FALSE(CanPlace(checker, 0, 1));
    EXPECT_TRUE(CanPlace(checker, 0, 0));
    EXPECT_FALSE(CanPlace(checker, -1, 0));
    EXPECT_FALSE(CanPlace(checker, 0, 5));
}

TEST(Rules, APairsOtherCellFollowsTheTurnAndTheLaterCellIsStampedN) {
    struct Case {
        int turn;
        bool piece1Dragged;
        BoardCoord other;
    } cases[] = {{0, true, {2, 3}},   {0, false, {2, 1}},  {90, true, {1, 2}},
                 {90, false, {3, 2}}, {180, true, {2, 1}}, {180, false, {2, 3}},
                 {270, true, {3, 2}}, {270, false, {1, 2}}};
    for (const Case& c : cases)
        EXPECT_EQ(PairOtherCell(c.turn, c.piece1Dragged, {2, 2}), c.other)
            << c.turn << (c.piece1Dragged ? " piece1" : " piece2");
    // PairOtherCell does not clip: from (0, 4) it returns (0, 5), so the caller has to check
    // OnBoard before using the result.
    EXPECT_FALSE(
        OnBoard(PairOtherCell(0, true, {0, 4}).row, PairOtherCell(0, true, {0, 4}).column));
    // piece1, piece2 stamps for levels a, b and 10 cells dealt.
    EXPECT_EQ(PairStamps(true, 0, 2, 10), (std::array<int, 2>{9, 10}));
    // With piece1 dragged the higher level gets the later stamp, 10; with piece2 dragged the lower
    // level does. Equal levels give it to piece2 either way. The later stamp matters because a
    // merge lands on the highest one.
    EXPECT_EQ(PairStamps(false, 0, 2, 10), (std::array<int, 2>{10, 9}));
    EXPECT_EQ(PairStamps(true, 3, 3, 10), (std::array<int, 2>{9, 10}));
    EXPECT_EQ(PairStamps(false, 3, 3, 10), (std::array<int, 2>{9, 10}));
    EXPECT_EQ(PairStamps(true, 4, 1, 10), (std::array<int, 2>{10, 9}));
}

}  // namespace
}  // namespace Velmora::Tessaly::rules
