// The placement and game-over queries: read-only questions about the board.
#include "board/game_board.h"
#include "pieces/game_piece.h"

namespace Velmora::Tessaly {

namespace {
bool HoldsPiece(const engine::Ref<Tile>& tile) {
    return static_cast<bool>(tile->gamePiece);
}
}  // namespace

bool GameBoard::CanPlacePieceOnTile(int row, int col) const {
    if (!ready_ || !ValidTile(row, col))
        return false;
    return rules::CanPlace(Values(), row, col);
}

TileList GameBoard::SurroundingTiles(int row, int column) const {
    // Surrounding has already dropped coordinates off the board, so TilesAt can index with all it
    // gets.
    return TilesAt(rules::Surrounding(row, column));
}

bool GameBoard::AreTilesMerging() const {
    // The loop dereferences each tile, which an incomplete board would not allow.
    if (!ready_)
        return false;
    for (const auto& line : gameBoard)
        for (const engine::Ref<Tile>& tile : line)
            if (tile->isMerging)
                return true;
    return false;
}

bool GameBoard::isGameOver() const {
    return ready_ && rules::IsFull(Values());
}

// Start with currentTile none. The search walks through occupied tiles until it meets an empty
// one, which becomes currentTile and is compared with its neighbours. False speaks only for the
// tiles this search reached.
bool GameBoard::TestIfTwoAdjacentTilesAreEmpty(int x, int y, TileGrid& toTest,
                                               engine::Ref<Tile> currentTile) const {
    if (!toTest[x][y])
        return false;
    if (!currentTile) {
        if (!HoldsPiece(toTest[x][y]))
            currentTile = toTest[x][y];
        // Marked before the recursion so that the walk ends. A neighbour compared in the other
        // branch is not marked and can still be visited itself.
        toTest[x][y] = nullptr;
    } else {
        bool here = HoldsPiece(gameBoard[x][y]);
        if (!HoldsPiece(currentTile) && !here)
            return true;
        // Ends this direction only; the calling step goes on to its other neighbours.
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
    // ready_ must be tested: Values of a board that refused to run is all empty and would read as
    // having room.
    return ready_ && rules::HasDoubleSpace(Values());
}

}  // namespace Velmora::Tessaly
