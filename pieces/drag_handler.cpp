/*
 * Lets the player drag a piece or power-up, and turn a pair with a click. OnBeginDrag records
 * where the object belongs and which object really moves, OnDrag makes it follow the pointer and
 * updates the drop preview, and OnEndDrag tells from the parent whether a target took it. A
 * refused drop goes back and shakes, driven by Update. The start position, start parent and moved
 * object are shared by all these steps, so they are set before any motion begins.
 */
#include "pieces/drag_handler.h"

#include <cmath>

#include "core/game_events.h"
#include "core/game_session.h"
#include "core/sound_names.h"
#include "pieces/drop_preview.h"
#include "pieces/game_piece.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

namespace {

void SetBeingDragged(engine::GameObject* obj) {
    if (GameSession* session = engine::Instance<GameSession>())
        session->gameObjectBeingDragged = obj;
}

// While an object is dragged its hits are off, so that it does not cover the drop target under the
// pointer; OnEndDrag turns them on again.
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

engine::Ref<engine::GameObject> DragHandler::gameObjectBeingDragged() {
    GameSession* session = engine::Instance<GameSession>();
    return session ? session->gameObjectBeingDragged : nullptr;
}

void DragHandler::Start() {
    if (engine::GameObject* background = engine::Find("BackgroundPanel"))
        backgroundPanelRectTransform = &background->transform();
}

// A power-up can always be dragged, and so can an object without a GamePiece; only a piece that
// says it is not draggable is ignored.
bool DragHandler::Ignored() const {
    if (gameObject().tag == kPowerupTag)
        return false;
    GamePiece* piece = GetComponent<GamePiece>();
    return piece && !piece->isGamePieceDraggable();
}

void DragHandler::OnBeginDrag(engine::PointerEventData& data) {
    SetBeingDragged(&gameObject());
    StopShake();  // a piece grabbed again while it shakes starts from where it belongs
    lift_ = {0, 0};
    if (data.touch) {
        // The lift is measured along one side of the object in world units, so it grows with the
        // piece's size on the screen and keeps the piece clear of the finger.
        const auto corners = transform().GetWorldCorners();
        lift_ = {0, kTouchLift * (corners[1] - corners[0]).Length()};
    }
    if (TwoPiece* two = gameObject().GetComponentInParent<TwoPiece>()) {
        // For a pair the holder moves, not the grabbed cell, so the start position and parent are
        // the holder's too.
        engine::GameObject& holder = *gameObject().parent();
        startPosition = holder.transform().position();
        startParent = holder.parent();
        RememberStart();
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
        // The drop gets the same offset as the picture, so the piece lands where it is seen and
        // not where the finger is.
        data.dropOffset = lift_;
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
    RememberStart();
    gameObjectToMove = &gameObject();
    SetHits(gameObject(), false);
    data.dropOffset = lift_;
}

void DragHandler::OnDrag(engine::PointerEventData& data) {
    if (Ignored() || !gameObjectToMove)
        return;
    const engine::Vec2 held = data.position + lift_;
    engine::Vec3 world{held.x, held.y, 0};
    // When the pointer cannot be projected onto the background, the piece stays where it was last
    // and the preview is not updated.
    if (backgroundPanelRectTransform &&
        !backgroundPanelRectTransform->ScreenPointToWorldPointInRectangle(held, world))
        return;
    gameObjectToMove->transform().SetPosition(world);
    if (DropPreview* preview = engine::Instance<DropPreview>())
        preview->Show(gameObject(), held);
}

void DragHandler::OnEndDrag(engine::PointerEventData& /*data*/) {
    // Also when the event is ignored below: a cell that landed is no longer draggable.
    if (DropPreview* preview = engine::Instance<DropPreview>(); preview && gameObjectToMove)
        preview->Hide();
    if (Ignored())
        return;
    SetBeingDragged(nullptr);
    if (!gameObjectToMove)
        return;
    engine::GameObject& moved = *gameObjectToMove;
    SetHits(moved, true);
    // A target that accepts the drop gives the object a new parent. The same parent as at the
    // start means that nobody took it.
    if (moved.parent() == startParent.get()) {
        // The pivot goes back to the centre before the position is set, because the position is
        // that of the pivot; the other way round a pair would end up beside its place.
        SetPivotAndAnchors(moved.transform(), centerPivot);
        moved.transform().SetPosition(StartNow());
        shaken_ = &moved;
        shakeLeft_ = kShakeSeconds;
        engine::Emit(GameEvents::DropRefused{});
    }
    gameObjectToMove = nullptr;
}

void DragHandler::Update() {
    if (shakeLeft_ <= 0)
        return;
    // Unscaled time keeps the shake running when the game's time is slowed or stopped.
    shakeLeft_ -= engine().time().unscaledDeltaTime;
    if (!shaken_ || gameObjectToMove) {
        shakeLeft_ = 0;
        shaken_ = nullptr;
        return;
    }
    if (shakeLeft_ <= 0) {
        StopShake();
        return;
    }
    // Three swings that die away, ending where the piece belongs.
    const float t = 1 - shakeLeft_ / kShakeSeconds;
    // The sine runs through three full swings while t goes from 0 to 1. The first peak, at t =
    // 1/12, reaches 11/12 of the amplitude, and at t = 1 the factor (1 - t) is 0.
    const float dx = kShakeAmplitude * (1 - t) * std::sin(t * 6 * 3.14159265f);
    shaken_->transform().SetPosition(StartNow() + engine::Vec3{dx, 0, 0});
}

void DragHandler::StopShake() {
    // Only an object still under its start parent is put back; one that has since been placed
    // elsewhere must not be pulled away.
    if (shaken_ && shaken_->parent() == startParent.get())
        shaken_->transform().SetPosition(StartNow());
    shakeLeft_ = 0;
    shaken_ = nullptr;
}

// Needs startPosition and startParent to be set already. It keeps the start in the parent's own
// coordinates, so the place can be found again if the parent moves or scales during the drag.
void DragHandler::RememberStart() {
    startLocal_ = {startPosition.x, startPosition.y};
    startParentMap_ = {};
    if (startParent) {
        startParentMap_ = startParent->transform().LocalToWorld();
        startLocal_ = startParentMap_.Inverse().Apply(startLocal_);
    }
}

engine::Vec3 DragHandler::StartNow() const {
    if (!startParent)
        return startPosition;
    // An unchanged parent returns the recorded position itself, without the rounding of a trip
    // through the inverse.
    const engine::Affine now = startParent->transform().LocalToWorld();
    const engine::Affine& then = startParentMap_;
    if (now.a == then.a && now.b == then.b && now.c == then.c && now.d == then.d &&
        now.tx == then.tx && now.ty == then.ty)
        return startPosition;
    // If the parent has moved 40 to the right since the drag began, a start at x 100 comes out at
    // 140. The depth is kept from the start.
    const engine::Vec2 at = now.Apply(startLocal_);
    return {at.x, at.y, startPosition.z};
}

void DragHandler::OnPointerClick(engine::PointerEventData& /*data*/) {
    SetBeingDragged(&gameObject());
    TwoPiece* two = gameObject().GetComponentInParent<TwoPiece>();
    if (!two)
        return;
    engine::Emit(GameEvents::SoundWanted{SoundNames::RotatePiece});
    // The holder's -90 and each cell's +90 cancel out for the picture, while the cells still
    // change places around the holder.
    gameObject().parent()->transform().Rotate(-90);
    // Each cell turns back by as much, so its picture stays upright on the screen.
    if (two->piece1)
        two->piece1->transform().Rotate(90);
    if (two->piece2)
        two->piece2->transform().Rotate(90);
    // Sent after the turn; UIManager answers it by turning the boxes behind the pair by the same
    // -90 degrees.
    engine::Emit(GameEvents::PairTurned{});
}

}  // namespace Velmora::Tessaly
