// What a drop on a tile does: power-ups clear, pieces land and start the merge cascade.
#include "board/board_rules.h"
#include "board/game_board.h"
#include "board/pair_cells.h"
#include "board/tile.h"
#include "core/game_events.h"
#include "core/game_stats.h"
#include "core/sound_names.h"
#include "pieces/drag_handler.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "pieces/powerup.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"

namespace Velmora::Tessaly {

namespace {

void Play(const char* name) {
    engine::Emit(GameEvents::SoundWanted{name});
}

}  // namespace

void Tile::OnDrop(engine::PointerEventData& /*data*/) {
    if (gamePiece || !gameBoard)
        return;
    engine::GameObject* dragged = DragHandler::gameObjectBeingDragged().get();
    if (!dragged)
        return;
    if (dragged->tag == "Powerup") {
        if (Powerup* powerup = dragged->GetComponent<Powerup>())
            DropPowerup(*dragged, *powerup);
        return;
    }
    GamePiece* piece = dragged->GetComponent<GamePiece>();
    if (!piece || !piece->isGamePieceDraggable())
        return;
    TwoPiece* two = dragged->GetComponentInParent<TwoPiece>();
    if (!two) {
        DropSinglePiece(*dragged, *piece);
        return;
    }
    DropTwoPiece(*dragged, *piece, two->gameObject());
}

void Tile::DropPowerup(engine::GameObject& dragged, Powerup& powerup) {
    // Only the bomb waiting in the bomb holder is the stock's; a bomb dealt into the power-up
    // tile is a power-up like the others, and taking it from the stock would leave it at -1.
    ExtraManager* tools = engine::Instance<ExtraManager>();
    const bool fromStock = tools && tools->holder && dragged.parent() == tools->holder.get();
    dragged.SetParent(&gameObject(), true);
    powerUp = &powerup;
    powerup.CenterImage();
    dragged.transform().SetPosition(transform().position());
    switch (powerup.powerupType) {
        case PowerupType::Bomb:
            Play(SoundNames::BombPowerup);
            gameBoard->BombUsed(row, column);
            break;
        case PowerupType::ClearColumn:
            Play(SoundNames::OtherPowerup);
            gameBoard->ClearColumnUsed(row, column);
            break;
        case PowerupType::ClearRow:
            Play(SoundNames::OtherPowerup);
            gameBoard->ClearRowUsed(row, column);
            break;
        case PowerupType::ClearRowAndColumn:
            Play(SoundNames::BombPowerup);
            gameBoard->ClearRowUsed(row, column);
            gameBoard->ClearColumnUsed(row, column);
            break;
    }
    MagicEffect();
    GameStats::Instance().RecordToolUsed(powerup.powerupType == PowerupType::Bomb && fromStock);
    engine::Destroy(dragged);
    // By now the bomb is this tile's child, so the holder is free for the next one.
    if (powerup.powerupType == PowerupType::Bomb && fromStock)
        tools->RemoveBomb();
}

void Tile::TakePiece(engine::GameObject& obj, GamePiece& piece) {
    obj.SetParent(&gameObject(), true);
    piece.CenterImage();
    obj.transform().SetPosition(transform().position());
}

void Tile::DropSinglePiece(engine::GameObject& dragged, GamePiece& piece) {
    Play(SoundNames::DropPiece);
    dragged.SetParent(&gameObject(), true);
    gamePiece = &piece;
    piece.CenterImage();
    dragged.transform().SetPosition(transform().position());
    piece.SetIsGamePieceDraggable(false);
    piece.idNum = GeneratePieces::totalPieces();
    gameBoard->MatchAndClear();
}

void Tile::DropTwoPiece(engine::GameObject& dragged, GamePiece& piece, engine::GameObject& holder) {
    TwoPiece& two = *holder.GetComponent<TwoPiece>();
    bool piece1Dragged = two.piece1 == &dragged;
    if (!piece1Dragged && two.piece2 != &dragged)
        return;  // a cell that is neither of the holder's two
    engine::GameObject* other = piece1Dragged ? two.piece2.get() : two.piece1.get();
    GamePiece* otherPiece = other ? other->GetComponent<GamePiece>() : nullptr;
    if (!otherPiece)
        return;
    BoardCoord otherAt = rules::PairOtherCell(HolderTurn(holder), piece1Dragged, {row, column});
    int otherRow = otherAt.row, otherColumn = otherAt.column;
    if (!gameBoard->CanPlacePieceOnTile(otherRow, otherColumn) ||
        !gameBoard->CanPlacePieceOnTile(row, column))
        return;

    Play(SoundNames::DropPiece);
    Tile& otherTile = *gameBoard->GetTileAt(otherRow, otherColumn);
    otherTile.TakePiece(*other, *otherPiece);
    otherTile.gamePiece = otherPiece;
    otherPiece->SetIsGamePieceDraggable(false);
    TakePiece(dragged, piece);
    gamePiece = &piece;
    piece.SetIsGamePieceDraggable(false);
    // Its cells are no longer its children and survive it.
    engine::Destroy(holder);

    // The merge lands on the highest stamp, so the stamps decide which cell receives it.
    GamePiece& first = *two.piece1->GetComponent<GamePiece>();
    GamePiece& second = *two.piece2->GetComponent<GamePiece>();
    std::array<int, 2> stamps =
        rules::PairStamps(piece1Dragged, ToIndex(first.pieceValue), ToIndex(second.pieceValue),
                          GeneratePieces::totalPieces());
    first.idNum = stamps[0];
    second.idNum = stamps[1];
    gameBoard->MatchAndClear();
}

}  // namespace Velmora::Tessaly
