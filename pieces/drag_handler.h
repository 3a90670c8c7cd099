// Drag and tap input on everything the player moves: pieces, cells of two-cell pieces, power-ups.
#pragma once

#include "platform/component.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/rect_transform.h"

namespace Velmora::Tessaly {

// One per draggable object, with its own drag state; only gameObjectBeingDragged() is shared.
// A drag lifts the object (or the holder of a two-cell piece) out of the pointer's hit test and
// moves it by its pivot under the pointer (for a two-cell piece, the centre of the grabbed cell);
// the tile under that point takes it on release, and
// what no tile took returns to where it was, pivot centred. A tap turns a two-cell piece.
class DragHandler final : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IPointerClickHandler {
  public:
    // The object of the latest drag begin or tap in the game scene; cleared by a drag end that was
    // not ignored. It is held by the scene's GameSession, so a new scene starts with none; absent
    // outside a game scene.
    static engine::Ref<engine::GameObject> gameObjectBeingDragged();

    // World position and parent of the moved object when the drag began. A piece that goes back
    // returns to that point as it lies in the parent now: the screen may have changed its size or
    // turned meanwhile, and the old world position could lie off the screen.
    engine::Vec3 startPosition{0, 0, 0};
    engine::Ref<engine::GameObject> startParent;
    // What follows the pointer: this object, or the holder of a two-cell piece.
    engine::Ref<engine::GameObject> gameObjectToMove;
    // The plane on which pointer positions become world positions.
    engine::Ref<engine::RectTransform> backgroundPanelRectTransform;
    // The centre of the holder's left cell (piece1) and of its right cell (piece2): the holder is
    // two cells wide, so the cell that is drawn under the pointer is the one the tile there takes.
    engine::Vec2 leftPivot{0.25f, 0.5f};
    engine::Vec2 centerPivot{0.5f, 0.5f};
    engine::Vec2 rightPivot{0.75f, 0.5f};

    // How far above a finger a dragged piece is held, in heights of the grabbed piece; the
    // tile under the piece, not under the finger, takes it. A mouse drags with no offset.
    static constexpr float kTouchLift = 0.75f;
    // A refused drop shakes the piece sideways on its way back: how long, and how far.
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeAmplitude = 18.0f;

    // Finds the rectangle of "BackgroundPanel".
    void Start() override;
    // Runs the shake of a refused drop.
    void Update() override;
    // True while the moved object shakes after a refused drop.
    bool shaking() const { return shakeLeft_ > 0; }

    // Records the start and lifts the piece; a piece lying on the board does not move. On a
    // touch the piece is held kTouchLift above the finger, and the drop aims there.
    void OnBeginDrag(engine::PointerEventData& data) override;
    // The moved object's pivot follows the pointer; the board shows where the piece would land.
    void OnDrag(engine::PointerEventData& data) override;
    // Puts the moved object back, pivot centred, unless a tile took it (its parent changed); a
    // piece that goes back shakes on the way, silently.
    void OnEndDrag(engine::PointerEventData& data) override;
    // On a cell of a two-cell piece: "GamePieceRotate", the holder -90, each cell +90, then
    // GameEvents::PairTurned (the boxes).
    void OnPointerClick(engine::PointerEventData& data) override;

  private:
    // True when the event is to be ignored: a piece (not a power-up) that may not be dragged.
    bool Ignored() const;
    void StopShake();
    // Keeps startPosition in the start parent's own space.
    void RememberStart();
    // Where startPosition lies on screen now: itself while the start parent has not moved,
    // turned or changed its size, else the same point of the parent where it is now.
    engine::Vec3 StartNow() const;

    // From the pointer to where the grabbed piece is held (above a finger, else nothing).
    engine::Vec2 lift_{0, 0};
    // startPosition in the start parent's own space, and the parent's map to the screen, taken
    // when the drag began.
    engine::Vec2 startLocal_{0, 0};
    engine::Affine startParentMap_{};
    engine::Ref<engine::GameObject> shaken_;
    float shakeLeft_ = 0;
};

}  // namespace Velmora::Tessaly
