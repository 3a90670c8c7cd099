#include "pieces/drag_handler.h"

#include "flow/sound_manager.h"
#include "flow/ui_manager.h"
#include "pieces/game_piece.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

engine::Ref<engine::GameObject> DragHandler::gameObjectBeingDragged;

namespace {

void SetHits(engine::GameObject& obj, bool on) {
    if (auto* sw = obj.GetComponent<engine::HitTestSwitch>())
        sw->blocksHits = on;
}

// Pivot, then maximum anchor, then minimum anchor: the rectangle keeps its anchored position and
// so moves about the new pivot.
void SetPivotAndAnchors(engine::RectTransform& rect, engine::Vec2 point) {
    rect.pivot = point;
    rect.anchorMax = point;
    rect.anchorMin = point;
}

constexpr const char* kPowerupTag = "Powerup";

}  // namespace

void DragHandler::Start() {
    if (engine::GameObject* canvas = engine::Find("Canvas"))
        uIManager = canvas->GetComponent<UIManager>();
    if (engine::GameObject* background = engine::Find("BackgroundPanel"))
        backgroundPanelRectTransform = &background->transform();
}

bool DragHandler::Ignored() const {
    if (gameObject().tag == kPowerupTag)
        return false;
    GamePiece* piece = GetComponent<GamePiece>();
    return piece && !piece->isGamePieceDraggable();
}

void DragHandler::OnBeginDrag(engine::PointerEventData& /*data*/) {
    gameObjectBeingDragged = &gameObject();
    if (TwoPiece* two = gameObject().GetComponentInParent<TwoPiece>()) {
        engine::GameObject& holder = *gameObject().parent();
        startPosition = holder.transform().position();
        startParent = holder.parent();
        gameObjectToMove = &holder;
        engine::Vec2 pivot;
        if (two->piece1 == &gameObject())
            pivot = leftPivot;
        else if (two->piece2 == &gameObject())
            pivot = rightPivot;
        else
            return;
        // The holder moves by its pivot, so the grabbed cell's centre stays under the pointer.
        SetPivotAndAnchors(holder.transform(), pivot);
        SetHits(holder, false);
        return;
    }
    if (gameObject().tag != kPowerupTag) {
        GamePiece* piece = GetComponent<GamePiece>();
        if (piece && !piece->isGamePieceDraggable())
            return;  // it lies on the board
    }
    startPosition = transform().position();
    startParent = gameObject().parent();
    gameObjectToMove = &gameObject();
    SetHits(gameObject(), false);
}

void DragHandler::OnDrag(engine::PointerEventData& data) {
    if (Ignored() || !gameObjectToMove)
        return;
    engine::Vec3 world{data.position.x, data.position.y, 0};
    if (backgroundPanelRectTransform &&
        !backgroundPanelRectTransform->ScreenPointToWorldPointInRectangle(data.position, world))
        return;
    gameObjectToMove->transform().SetPosition(world);
}

void DragHandler::OnEndDrag(engine::PointerEventData& /*data*/) {
    if (Ignored())
        return;
    gameObjectBeingDragged = nullptr;
    if (!gameObjectToMove)
        return;
    engine::GameObject& moved = *gameObjectToMove;
    SetHits(moved, true);
    if (moved.parent() == startParent.get()) {
        SetPivotAndAnchors(moved.transform(), centerPivot);
        moved.transform().SetPosition(startPosition);
    }
    gameObjectToMove = nullptr;
}

void DragHandler::OnPointerClick(engine::PointerEventData& /*data*/) {
    gameObjectBeingDragged = &gameObject();
    TwoPiece* two = gameObject().GetComponentInParent<TwoPiece>();
    if (!two)
        return;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySoundEffect(SoundManager::ROTATE_PIECE, true, 0);
    gameObject().parent()->transform().Rotate(-90);
    // Each cell turns back by as much, so its picture stays upright on the screen.
    if (two->piece1)
        two->piece1->transform().Rotate(90);
    if (two->piece2)
        two->piece2->transform().Rotate(90);
    if (uIManager)
        uIManager->RotateBoxes();
}

}  // namespace Velmora::Tessaly
