// A single piece, or one cell of a two-cell piece: a level and the picture of that level.
#pragma once

#include <array>
#include <string>

#include "core/piece_value.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

class GamePiece final : public engine::Component {
  public:
    // The piece's level; set by InitialPieceValue when the piece is dealt.
    PieceValue pieceValue = PieceValue::levelOne;
    // The picture that shows the level.
    engine::Ref<engine::Image> gamePieceImage;
    // One picture name per level, indexed by the level's index ("piece1" .. "piece7").
    std::array<std::string, kPieceLevels> sprites;
    // The piece's own rectangle; taken from its object when the piece starts.
    engine::Ref<engine::RectTransform> rectTransform;
    // Placement stamp: the count of dealt cells when the piece was placed. A higher stamp is a
    // later placement; only placement writes it.
    int idNum = 0;
    engine::Vec2 centerPivot{0.5f, 0.5f};

    // Takes its own rectangle and becomes draggable.
    void Start() override;

    // Sets whether the piece may still be dragged.
    void SetIsGamePieceDraggable(bool draggable) { isDraggable = draggable; }
    // Whether the piece may still be dragged (false once it lies on a tile).
    bool isGamePieceDraggable() const { return isDraggable; }
    // The level.
    PieceValue GetPieceValue() const { return pieceValue; }
    // Sets the level only; the picture stays as it was.
    void SetPieceValue(PieceValue value) { pieceValue = value; }
    // Sets the level and shows its picture.
    void InitialPieceValue(PieceValue value);
    // Raises the level by one and shows its picture; a levelSeven piece stays as it is.
    void IncreasePieceValue();
    // Sets pivot, maximum anchor and minimum anchor (in that order) to the centre, so the piece
    // sits on its parent's centre point.
    void CenterImage();
    // Credits (level number x 10) points, tells the new score (GameEvents::ScoreChanged) and
    // destroys the piece at the end of the frame. A piece already marked for removal is credited
    // once only.
    void DestroyPiece();

  private:
    void ShowPicture();
    bool isDraggable = true;
};

}  // namespace Velmora::Tessaly
