#include "scripted_player.h"

#include <array>
#include <utility>
#include <vector>

#include "board/game_board.h"
#include "board/tile.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "scenes/piece_templates.h"

using namespace Velmora::Tessaly;

namespace bench {

namespace {

constexpr int N = NUM_OF_TILES_PER_LINE;
// Frames between one move's end and the next move: a player's pace.
constexpr int kPause = 12;

bool Empty(GameBoard& board, int r, int c) {
    return GameBoard::ValidTile(r, c) && board.CanPlacePieceOnTile(r, c);
}

}  // namespace

void ScriptedPlayer::Step() {
    GameBoard* board = GameBoard::instance.get();
    if (!board || !board->ready())
        return;
    if (board->AreTilesMerging()) {
        wait_ = kPause;
        return;
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // The highest piece on the board is the one to raise.
    int tr = -1, tc = -1, level = -1;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (Tile* t = board->GetTileAt(r, c);
                t && t->gamePiece && static_cast<int>(t->gamePiece->pieceValue) > level) {
                level = static_cast<int>(t->gamePiece->pieceValue);
                tr = r;
                tc = c;
            }
    std::vector<std::pair<int, int>> spots;
    if (level < 0) {
        // An empty board: a row of three in the middle.
        spots = {{2, 1}, {2, 2}, {2, 3}};
        level = 0;
    } else {
        // Two empty tiles that join the piece: both beside it, or one beside the other.
        const std::array<std::pair<int, int>, 4> steps{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
        for (auto [dr, dc] : steps) {
            int ar = tr + dr, ac = tc + dc;
            if (!Empty(*board, ar, ac))
                continue;
            for (auto [er, ec] : steps) {
                int br = ar + er, bc = ac + ec;
                if ((br != tr || bc != tc) && Empty(*board, br, bc)) {
                    spots = {{ar, ac}, {br, bc}};
                    break;
                }
            }
            if (!spots.empty())
                break;
        }
    }
    if (spots.empty()) {
        // No room to climb: clear the board and start again.
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c)
                if (Tile* t = board->GetTileAt(r, c))
                    t->DestroyGamePiece();
        wait_ = kPause;
        return;
    }
    for (auto [r, c] : spots)
        Put(r, c, level);
    ++merges_;
    board->MatchAndClear();
    wait_ = kPause;
}

void ScriptedPlayer::Put(int row, int column, int level) {
    Tile* tile = GameBoard::instance->GetTileAt(row, column);
    engine::GameObject& obj = engine_.Instantiate(
        SinglePieceTemplate(), tile->transform().position(), engine_.Find("Canvas"));
    GamePiece& piece = *obj.GetComponent<GamePiece>();
    piece.InitialPieceValue(static_cast<PieceValue>(level));
    // As a drop does: the tile takes the piece, centred, no longer draggable, stamped.
    obj.SetParent(&tile->gameObject(), true);
    obj.transform().localScale = {1, 1, 1};  // as the generator sets it once on its tile
    tile->gamePiece = &piece;
    piece.CenterImage();
    piece.transform().SetPosition(tile->transform().position());
    piece.SetIsGamePieceDraggable(false);
    piece.idNum = ++stamp_;
}

void ScriptedPlayer::Showcase() {
    GameBoard* board = GameBoard::instance.get();
    if (!board || !board->ready())
        return;
    ++frame_;
    if (frame_ == 5) {
        // Every level once at least, no three alike touching.
        const char* rows[N] = {".1.2.", "3.4.1", ".253.", "6.1.4", ".7.2."};
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c)
                if (rows[r][c] != '.')
                    Put(r, c, rows[r][c] - '1');
        if (ExtraManager::instance) {
            ExtraManager::instance->AddBomb();
            ExtraManager::instance->AddBomb();
        }
    }
    if (frame_ == 40) {
        // Two more ones beside the top row's one: they slide onto the newest, puff and burst.
        Put(0, 0, 0);
        Put(1, 1, 0);
        board->MatchAndClear();
    }
}

}  // namespace bench
