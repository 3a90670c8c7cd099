/*
 * Builds a GameView by polling the components the scene has published, changing none of them.
 * Without a GameBoard the default view comes back at once, with present still false. Otherwise the
 * board's levels are read first, then the offer through ReadOffer, then the tools, the waiting
 * power-up and the scores. A component that is missing just leaves its fields at their defaults.
 */
#include "flow/game_view.h"

#include <cmath>

#include "board/game_board.h"
#include "board/tile.h"
#include "core/game_stats.h"
#include "core/store_keys.h"
#include "flow/game_over.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "pieces/powerup.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"

namespace Velmora::Tessaly {

namespace {

// Adds 1 to the piece's value, so a value of 0 reads as level 1 and 0 stays free for a null object
// or one without a GamePiece.
int LevelOf(const engine::GameObject* obj) {
    const GamePiece* piece = obj ? obj->GetComponent<GamePiece>() : nullptr;
    return piece ? static_cast<int>(piece->GetPieceValue()) + 1 : 0;
}

void ReadOffer(GameView& view) {
    const ExtraManager* tools = engine::Instance<ExtraManager>();
    // The piece on offer is the starting tile's third child; its first two belong to the tile.
    engine::GameObject* offer =
        tools && tools->tileHolder ? tools->tileHolder->GetChild(2) : nullptr;
    // An offer marked for destruction can still be a child of the tile; it counts as gone, so
    // view.offer stays 0.
    if (!offer || offer->markedForDestroy())
        return;
    if (const TwoPiece* two = offer->GetComponent<TwoPiece>()) {
        view.offer = LevelOf(two->piece1.get());
        view.offerSecond = LevelOf(two->piece2.get());
        // Each tap turns the pair by -90 degrees: a quarter turn clockwise on the screen.
        int quarters = static_cast<int>(std::lround(offer->transform().localRotationZ() / 90.0f));
        // The % operator keeps the sign, so 4 is added before the second one: -90 degrees gives
        // -1, then 3, then 270, while 360 gives 4, then 0. An angle between quarters has already
        // been rounded to the nearest one.
        view.offerTurn = ((quarters % 4) + 4) % 4 * 90;
        return;
    }
    view.offer = LevelOf(offer);
}

}  // namespace

GameView ReadGameView() {
    GameView view;
    const GameBoard* board = engine::Instance<GameBoard>();
    if (!board)
        return view;
    view.present = true;
    for (int r = 0; r < GameBoard::NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < GameBoard::NUM_OF_TILES_PER_LINE; ++c) {
            const engine::Ref<Tile>& tile = board->gameBoard[r][c];
            if (tile && tile->gamePiece)
                view.levels[r][c] = static_cast<int>(tile->gamePiece->GetPieceValue()) + 1;
        }
    ReadOffer(view);
    if (const ExtraManager* tools = engine::Instance<ExtraManager>()) {
        view.trashUsed = tools->trashNum / 5;  // five a use; full at 10
        view.bombs = tools->bombNum;
    }
    if (const GeneratePieces* gen = engine::Instance<GeneratePieces>(); gen && gen->powerupTile)
        if (engine::GameObject* waiting = gen->powerupTile->GetChild(0))
            if (const Powerup* powerup = waiting->GetComponent<Powerup>();
                powerup && !waiting->markedForDestroy()) {
                view.powerupWaiting = true;
                view.powerup = powerup->GetPowerupType();
            }
    view.score = GameStats::Instance().GetPlayerScore();
    view.best = engine::PlayerPrefs().GetInt(StoreKeys::TopScore, 0);
    if (const GameOver* over = engine::Instance<GameOver>())
        view.gameOver = over->gameIsOver;
    return view;
}

}  // namespace Velmora::Tessaly
