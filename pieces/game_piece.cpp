#include "pieces/game_piece.h"

#include "board/board_rules.h"
#include "core/game_events.h"
#include "core/game_stats.h"
#include "platform/engine.h"

namespace Velmora::Tessaly {

void GamePiece::Start() {
    rectTransform = &transform();
    isDraggable = true;
}

void GamePiece::ShowPicture() {
    if (gamePieceImage)
        gamePieceImage->sprite = sprites[static_cast<size_t>(ToIndex(pieceValue))];
}

void GamePiece::InitialPieceValue(PieceValue value) {
    pieceValue = value;
    ShowPicture();
}

void GamePiece::IncreasePieceValue() {
    if (pieceValue > PieceValue::levelSix)
        return;
    pieceValue = FromIndex(ToIndex(pieceValue) + 1);
    ShowPicture();
}

void GamePiece::CenterImage() {
    engine::RectTransform& rect = rectTransform ? *rectTransform : transform();
    rect.pivot = centerPivot;
    rect.anchorMax = centerPivot;
    rect.anchorMin = centerPivot;
}

void GamePiece::DestroyPiece() {
    // Two removals can reach one piece in the same frame (a bomb dropped in the frame in which a
    // top-level clearing runs); the piece leaves the board once and earns its points once.
    if (gameObject().markedForDestroy())
        return;
    GameStats& stats = GameStats::Instance();
    stats.playerScore += rules::PiecePoints(ToIndex(pieceValue));
    engine::Emit(GameEvents::ScoreChanged{stats.playerScore});
    engine::Destroy(gameObject());
}

}  // namespace Velmora::Tessaly
