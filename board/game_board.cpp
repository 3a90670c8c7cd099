// The board model (registration, look-ups, the grid) and the power-up clearings.
#include "board/game_board.h"

#include <string>

#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"

namespace Velmora::Tessaly {

void GameBoard::Awake() {
    engine::Publish(*this);
    // The loop can only lower this, so one bad tile stops the board; the scan still goes on, to
    // log the other bad tiles in the same load.
    ready_ = true;
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r) {
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c) {
            std::string name = TileObjectName(r, c);
            engine::GameObject* obj = engine::Find(name);
            Tile* tile = obj ? obj->GetComponent<Tile>() : nullptr;
            if (!obj) {
                engine::Log::Error("GameBoard: the scene has no tile object " + name);
            } else if (!tile) {
                engine::Log::Error("GameBoard: the object " + name + " has no Tile");
            } else if (tile->row != r || tile->column != c) {
                // Neighbours are found through row and column, so a mismatch breaks every rule.
                engine::Log::Error("GameBoard: the tile " + name + " says row " +
                                   std::to_string(tile->row) + ", column " +
                                   std::to_string(tile->column));
                // Dropped here so that the test below counts it as missing.
                tile = nullptr;
            }
            gameBoard[r][c] = tile;
            if (!tile)
                ready_ = false;
        }
    }
    if (!ready_)
        engine::Log::Error("GameBoard: the board is incomplete and will not run");
}

void GameBoard::Start() {
    if (engine::GameObject* canvas = engine::Find("Canvas"))
        generatePieces = canvas->GetComponent<GeneratePieces>();
}

// The range is the caller's to check, for example with ValidTile, because operator[] of the array
// does not.
Tile* GameBoard::GetTileAt(int row, int col) const {
    return gameBoard[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
}

bool GameBoard::ValidTile(int row, int column) {
    return rules::OnBoard(row, column);
}

// Builds a new snapshot on each call: later merges and clearings do not show in it, so ask again
// after a change.
rules::Cells GameBoard::Values() const {
    rules::Cells cells{};
    if (!ready_)
        return cells;
    // Awake left no null entry if ready_ is true, so the tiles are dereferenced without a test.
    // Tiles without a piece keep the default kEmpty.
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c)
            if (const GamePiece* piece = gameBoard[r][c]->gamePiece.get())
                cells[r][c] = {ToIndex(piece->pieceValue), piece->idNum};
    return cells;
}

TileList GameBoard::TilesAt(const rules::Coords& coords) const {
    TileList tiles;
    if (!ready_)
        return tiles;
    // The coordinates index the grid directly and must be on the board, as those from the rules'
    // list functions are.
    for (const BoardCoord& at : coords)
        tiles.push_back(gameBoard[at.row][at.column]);
    return tiles;
}

// Copies references, not tiles: both grids then name the same Tile objects, but setting an entry
// of one to none, as TestTile does, leaves the other grid alone.
void GameBoard::CopyBoard(const TileGrid& source, TileGrid& destination) {
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c)
            destination[r][c] = source[r][c];
}

// ---------------------------------------------------------------- power-up clearings

TileList GameBoard::AllRowTiles(int row, int /*column*/) const {
    return TilesAt(rules::RowTiles(row));
}

TileList GameBoard::AllColumnTiles(int /*row*/, int column) const {
    return TilesAt(rules::ColumnTiles(column));
}

void GameBoard::ClearTiles(const TileList& tiles) {
    for (const engine::Ref<Tile>& tile : tiles) {
        if (!tile || !tile->gamePiece)
            continue;
        // This effect shows smallStars whatever the level. StarEffect would read the tile's piece
        // only STAR_TIME later, after the call below has destroyed it.
        tile->MagicEffectPowerup();
        tile->DestroyGamePiece();
    }
}

void GameBoard::BombUsed(int row, int col) {
    // The block includes the centre and is cut at the edges, so a bomb at (0, 0) reaches four
    // tiles.
    ClearTiles(SurroundingTiles(row, col));
}

void GameBoard::ClearRowUsed(int row, int col) {
    // A row off the board gives an empty list, and nothing is cleared.
    ClearTiles(AllRowTiles(row, col));
}

void GameBoard::ClearColumnUsed(int row, int col) {
    ClearTiles(AllColumnTiles(row, col));
}

}  // namespace Velmora::Tessaly
