/*
 * Answers questions about a grid of cells and plays merges on it, with no state beyond what the
 * caller passes in. A merge runs from FindGroups, which starts CollectGroup on each tile, through
 * ReceivingIndex, which picks the tile that stays, to the points functions and Clear. PlayCascade
 * repeats that path until a scan finds no group. The functions that build tile lists filter
 * through OnBoard, so their results can index the grid; ReceivingIndex and Clear index without a
 * check and rely on such input.
 */
#include "board/board_rules.h"

#include <algorithm>

namespace Velmora::Tessaly::rules {

namespace {
constexpr int kLast = NUM_OF_TILES_PER_LINE - 1;
constexpr int kScorePerLevel = 10;
}  // namespace

bool OnBoard(int row, int column) {
    // The cast turns a negative value into a very large one, so one comparison per axis covers
    // both ends: -1 becomes 4294967295 with a 32-bit int, far above 4.
    return static_cast<unsigned>(row) <= static_cast<unsigned>(kLast) &&
           static_cast<unsigned>(column) <= static_cast<unsigned>(kLast);
}

bool CanPlace(const Cells& cells, int row, int column) {
    // OnBoard must come first: && stops there for a tile off the board, so cells is not indexed
    // out of range.
    return OnBoard(row, column) && cells[row][column].empty();
}

bool IsFull(const Cells& cells) {
    for (const auto& line : cells)
        for (const Cell& cell : line)
            if (cell.empty())
                return false;
    return true;
}

bool HasDoubleSpace(const Cells& cells) {
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c) {
            if (!cells[r][c].empty())
                continue;
            // Looking down and right is enough, since a pair with the tile above or to the left
            // was tested from that tile.
            if ((r < kLast && cells[r + 1][c].empty()) || (c < kLast && cells[r][c + 1].empty()))
                return true;
        }
    return false;
}

Coords Surrounding(int row, int column) {
    static constexpr int kOffsets[9][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1},
                                           {1, -1},  {1, 0},  {1, 1},  {0, 0}};
    Coords tiles;
    // The block is cut at the edges: around (0, 0) the result is (0, 1), (1, 0), (1, 1), (0, 0).
    for (const auto& [dr, dc] : kOffsets)
        if (OnBoard(row + dr, column + dc))
            tiles.push_back({row + dr, column + dc});
    return tiles;
}

Coords RowTiles(int row) {
    Coords tiles;
    for (int i = 0; i < NUM_OF_TILES_PER_LINE; ++i)
        if (OnBoard(row, i))
            tiles.push_back({row, i});
    return tiles;
}

Coords ColumnTiles(int column) {
    Coords tiles;
    for (int i = 0; i < NUM_OF_TILES_PER_LINE; ++i)
        if (OnBoard(i, column))
            tiles.push_back({i, column});
    return tiles;
}

void CollectGroup(const Cells& cells, int x, int y, int level, Visited& visited, Coords& group) {
    // The start must be on the board, as both grids are indexed at once; the edge tests below keep
    // the recursion to that rule.
    if (visited[x][y] || cells[x][y].empty())
        return;  // visited, or empty: empty tiles stay unvisited
    if (level == kEmpty)
        level = cells[x][y].level;
    else if (cells[x][y].level != level)
        return;  // another level stays unvisited: it may start or join another group
    // Marked before the recursion, or two equal neighbours would call each other without end.
    visited[x][y] = true;
    group.push_back({x, y});
    if (x > 0)
        CollectGroup(cells, x - 1, y, level, visited, group);
    if (y > 0)
        CollectGroup(cells, x, y - 1, level, visited, group);
    if (x < kLast)
        CollectGroup(cells, x + 1, y, level, visited, group);
    if (y < kLast)
        CollectGroup(cells, x, y + 1, level, visited, group);
}

std::vector<Coords> FindGroups(const Cells& cells) {
    Visited visited{};
    std::vector<Coords> groups;
    Coords collector;
    for (int y = 0; y < NUM_OF_TILES_PER_LINE; ++y)
        for (int x = 0; x < NUM_OF_TILES_PER_LINE; ++x) {
            // Starting on an empty or visited tile leaves the collector empty. A group of one or
            // two is dropped but stays visited, as the search already took all that connects to
            // it.
            CollectGroup(cells, x, y, kEmpty, visited, collector);
            if (collector.size() > 2)
                groups.push_back(collector);
            collector.clear();
        }
    // The front tile speaks for its group, whose tiles share one level; it exists because only
    // groups of three or more were kept.
    std::stable_sort(groups.begin(), groups.end(), [&cells](const Coords& a, const Coords& b) {
        return cells[a.front().row][a.front().column].level <
               cells[b.front().row][b.front().column].level;
    });
    return groups;
}

size_t ReceivingIndex(const Cells& cells, const Coords& group) {
    size_t receiving = 0;
    // Stamps 4, 9, 9 give index 1. An empty group would also give 0, so callers pass at least one
    // tile.
    for (size_t i = 1; i < group.size(); ++i)
        if (cells[group[i].row][group[i].column].stamp >
            cells[group[receiving].row][group[receiving].column].stamp)
            receiving = i;
    return receiving;
}

int PiecePoints(int level) {
    // Indices start at 0: index 0 earns 10, index 6 earns 70.
    return (level + 1) * kScorePerLevel;
}

int ReceivingPoints(int level) {
    return level >= kTopLevel ? 0 : PiecePoints(level);
}

BoardCoord PairOtherCell(int turn, bool piece1Dragged, BoardCoord dragged) {
    int dr = 0, dc = 1;  // where piece2 lies from piece1
    switch (turn) {
        case 90:
            dr = -1, dc = 0;
            break;
        case 180:
            dr = 0, dc = -1;
            break;
        case 270:
            dr = 1, dc = 0;
            break;
        default:
            break;
    }
    // The offset points from piece1 to piece2, so it is reversed when piece2 is dragged: at turn
    // 90, dragging to (2, 2) gives (1, 2) for piece1 and (3, 2) for piece2.
    if (!piece1Dragged)
        dr = -dr, dc = -dc;
    return {dragged.row + dr, dragged.column + dc};
}

std::array<int, 2> PairStamps(bool piece1Dragged, int a, int b, int n) {
    // Equal levels fail both tests, so piece2 gets n: with n = 8 the result is {7, 8}.
    bool firstGetsN = piece1Dragged ? a > b : a < b;
    return firstGetsN ? std::array<int, 2>{n, n - 1} : std::array<int, 2>{n - 1, n};
}

int Clear(Cells& cells, const Coords& tiles) {
    int points = 0;
    for (const BoardCoord& at : tiles) {
        Cell& cell = cells[at.row][at.column];
        // An empty tile earns nothing, so a tile listed twice is paid for once.
        if (cell.empty())
            continue;
        points += PiecePoints(cell.level);
        cell = {};
    }
    return points;
}

CascadeResult PlayCascade(Cells& cells, int highest) {
    CascadeResult result;
    result.highest = highest;
    // Each pass takes at least two pieces off the board, so the loop ends.
    for (;;) {
        std::vector<Coords> groups = FindGroups(cells);
        if (groups.empty())
            return result;
        ++result.passes;
        // Only the first group is played; the merge changes the board, so the others are searched
        // for afresh.
        Coords group = groups.front();
        size_t receiving = ReceivingIndex(cells, group);
        BoardCoord at = group[receiving];
        int level = cells[at.row][at.column].level;
        result.highest = std::max(result.highest, MergedLevel(level));
        group.erase(group.begin() + static_cast<std::ptrdiff_t>(receiving));
        // Three pieces of level 1 earn 2 x 20 here and 20 for the receiving tile, 60 in all.
        result.points += Clear(cells, group);
        result.points += ReceivingPoints(level);
        if (level < kTopLevel) {
            cells[at.row][at.column].level = level + 1;
        } else {
            // The receiving piece still stands, so this clears it too and pays its 70. Three
            // top-level pieces alone in the block earn 140 + 0 + 70 = 210.
            result.points += Clear(cells, Surrounding(at.row, at.column));
            ++result.bombs;
        }
    }
}

}  // namespace Velmora::Tessaly::rules
