// The placement and game-over queries: read-only questions about the board.
#include "board/game_board.h"
#include "pieces/game_piece.h"

namespace Velmora::Tessaly {

namespace {
// Answers questions about the grid without changing it: whether a cell is free, which tiles
// surround it, whether a merge is running, and whether the board is full or has room for a pair.
// Tiles are read without a null test, which holds because the public queries return early unless
// ready_ is set. The search for a pair marks its progress in a copy of the grid.
bool HoldsPiece(const engine::Ref<Tile>& tile) {
    return static_cast<bool>(tile->gamePiece);
}
}  // namespace

bool GameBoard::CanPlacePieceOnTile(int row, int col) const {
    if (!ready_ || !ValidTile(row, col))
        return false;
    return !HoldsPiece(gameBoard[row][col]);
}

TileList GameBoard::SurroundingTiles(int row, int column) const {
    TileList tiles;
    if (!ready_)
        return tiles;
    static constexpr int kOffsets[9][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1},
                                           {1, -1},  {1, 0},  {1, 1},  {0, 0}};
    // At the corner (0, 0) only four offsets stay on the board, giving (0, 1), (1, 0), (1, 1) and
    // then (0, 0).
    for (const auto& [dr, dc] : kOffsets)
        if (ValidTile(row + dr, column + dc))
            tiles.push_back(gameBoard[row + dr][column + dc]);
    return tiles;
}

bool GameBoard::AreTilesMerging() const {
    if (!ready_)
        return false;
    for (const auto& line : gameBoard)
        for (const engine::Ref<Tile>& tile : line)
            if (tile->isMerging)
                return true;
    return false;
}

bool GameBoard::isGameOver() const {
    if (!ready_)
        return false;
    for (const auto& line : gameBoard)
        for (const engine::Ref<Tile>& tile : line)
            if (!HoldsPiece(tile))
                return false;
    return true;
}

// With (0, 0) and (1, 0) both empty, the first call keeps (0, 0) as currentTile, and the step to x
// = 1 finds the second empty cell and returns true.
bool GameBoard::TestIfTwoAdjacentTilesAreEmpty(int x, int y, TileGrid& toTest,
                                               engine::Ref<Tile> currentTile) const {
    if (!toTest[x][y])
        return false;
    // An occupied start leaves currentTile unset, so the neighbours it reaches act as new starts.
    if (!currentTile) {
        if (!HoldsPiece(toTest[x][y]))
            currentTile = toTest[x][y];
        toTest[x][y] = nullptr;
    } else {
        bool here = HoldsPiece(gameBoard[x][y]);
        if (!HoldsPiece(currentTile) && !here)
            return true;
        // The search stops here but leaves the entry in place, so this occupied cell can still
        // serve as a start later.
        if (here)
            return false;
    }
    constexpr int kLast = NUM_OF_TILES_PER_LINE - 1;
    if (x > 0 && TestIfTwoAdjacentTilesAreEmpty(x - 1, y, toTest, currentTile))
        return true;
    if (y > 0 && TestIfTwoAdjacentTilesAreEmpty(x, y - 1, toTest, currentTile))
        return true;
    if (x < kLast && TestIfTwoAdjacentTilesAreEmpty(x + 1, y, toTest, currentTile))
        return true;
    if (y < kLast && TestIfTwoAdjacentTilesAreEmpty(x, y + 1, toTest, currentTile))
        return true;
    return false;
}

bool GameBoard::CheckForDoubleSpace() const {
    if (!ready_)
        return false;
    // One copy serves the whole scan, so cells already used as starts are not searched again.
    TileGrid copy;
    CopyBoard(gameBoard, copy);
    for (int y = 0; y < NUM_OF_TILES_PER_LINE; ++y)
        for (int x = 0; x < NUM_OF_TILES_PER_LINE; ++x)
            if (TestIfTwoAdjacentTilesAreEmpty(x, y, copy, nullptr))
                return true;
    return false;
}

}  // namespace Velmora::Tessaly
