// The board's rules on plain values: 25 cells of level and stamp, the group search, where a merge
// lands, what each step earns, the top-level block and the clearings. The board in the scene asks
// these for every decision and animates their answer; the bots' look-ahead and the saved game
// use them without an engine. Nothing here knows of scene objects.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/board_coords.h"

namespace Velmora::Tessaly::rules {

// A level index with no piece.
inline constexpr int kEmpty = -1;
// The top level's index (levelSeven): a group of it clears its block instead of rising.
inline constexpr int kTopLevel = 6;
// Highest merged level before any merge.
inline constexpr int kNoMergeYet = 1;

// One tile: a level index 0..6 (kEmpty for none) and the placement stamp of its piece.
struct Cell {
    int level = kEmpty;
    int stamp = 0;
    bool empty() const { return level == kEmpty; }
    bool operator==(const Cell&) const = default;
};

// The board indexed [row][column].
using Cells = std::array<std::array<Cell, NUM_OF_TILES_PER_LINE>, NUM_OF_TILES_PER_LINE>;
// Tiles in the order a search or a list visits them.
using Coords = std::vector<BoardCoord>;
// Marks of one scan: a visited tile belongs to at most one group.
using Visited = std::array<std::array<bool, NUM_OF_TILES_PER_LINE>, NUM_OF_TILES_PER_LINE>;

// True when 0 <= row <= 4 and 0 <= column <= 4 (negative values are off the board).
bool OnBoard(int row, int column);
// False off the board; otherwise true exactly when the tile is empty.
bool CanPlace(const Cells& cells, int row, int column);
// True when every tile holds a piece: at rest, the game is over.
bool IsFull(const Cells& cells);
// True when two orthogonally adjacent tiles are both empty (room for a two-cell piece).
bool HasDoubleSpace(const Cells& cells);

// The on-board tiles of the 3 x 3 block around (row, column), row by row, the centre last.
Coords Surrounding(int row, int column);
// The five tiles of the row, columns 0 to 4; none off the board.
Coords RowTiles(int row);
// The five tiles of the column, rows 0 to 4; none off the board.
Coords ColumnTiles(int column);

// Appends to group the unvisited 4-connected tiles of `level` reachable from (x, y) (x the row),
// depth first through up, left, down, right, and marks them visited. With level kEmpty the
// level is the first tile's. Empty tiles and tiles of another level stay unvisited.
void CollectGroup(const Cells& cells, int x, int y, int level, Visited& visited, Coords& group);
// One scan: the groups of three or more, found column by column and top to bottom within a
// column, each in search order, sorted by level (lowest first; equal levels keep scan order).
std::vector<Coords> FindGroups(const Cells& cells);
// The index in group of the tile whose piece has the highest stamp; the first on a tie.
size_t ReceivingIndex(const Cells& cells, const Coords& group);
// The merged level bookkeeping: the level index a merge of `level` produces (7 for the top).
inline int MergedLevel(int level) {
    return level + 1;
}
// Points of a piece taken off the board: its level number x 10.
int PiecePoints(int level);
// What the receiving tile earns when a group of `level` merges: its level number x 10, nothing
// for the top level (its clearing earns instead).
int ReceivingPoints(int level);

// Where the other cell of a pair lands, from the dragged cell's tile and the holder's turn
// (0, 90, 180, 270; rows grow downward, so "up" is row - 1). May lie off the board.
BoardCoord PairOtherCell(int turn, bool piece1Dragged, BoardCoord dragged);
// The stamps of piece1 and piece2 of a placed pair with levels a and b, n cells dealt: the cell
// that should receive a merge gets n, the other n - 1.
std::array<int, 2> PairStamps(bool piece1Dragged, int a, int b, int n);

// Takes the pieces of `tiles` off the board; the points they earn.
int Clear(Cells& cells, const Coords& tiles);

// What a whole cascade did, played out at once.
struct CascadeResult {
    int points = 0;
    int bombs = 0;
    // Highest merged level index reached (at least the one passed in).
    int highest = kNoMergeYet;
    int passes = 0;
};
// Plays the cascade as the board does: one group per pass, the lowest level first, onto the
// tile with the highest stamp; a top-level group clears its 3 x 3 block (here at once, where
// the board waits 0.75 s) and earns a bomb.
CascadeResult PlayCascade(Cells& cells, int highest = kNoMergeYet);

}  // namespace Velmora::Tessaly::rules
