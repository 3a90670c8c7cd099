// Pointer input: raw presses, moves and releases become taps, drags and drops.
#pragma once

#include <deque>
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class Engine;
class GameObject;

// What a handler learns of the pointer.
struct PointerEventData {
    Vec2 position;       // current screen position (pixels, origin lower left)
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last event
    int pointerId = 0;
    bool touch = false;  // the pointer is a finger (not a mouse or the simulator's pointer)
    // Where the drop is aimed from the pointer: a drag handler may set it (a piece held above a
    // finger); the drop goes to the object under position + dropOffset.
    Vec2 dropOffset{0, 0};
    Ref<GameObject> pointerPress;  // the object that took the press (its tap handler)
    Ref<GameObject> pointerDrag;   // the object being dragged
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A tap: press and release on the same object without passing the drag threshold.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

// A key press, named as the browser's KeyboardEvent.key names it ("ArrowLeft", "Enter", " ",
// "Tab", "Escape", "r", ...), with the shift key's state.
struct KeyEventData {
    std::string key;
    bool shift = false;
};

// Receives every key press while its object is drawn (active under a canvas).
class IKeyHandler {
  public:
    virtual ~IKeyHandler() = default;
    virtual void OnKey(const KeyEventData& key) = 0;
};

enum class PointerAction { Press, Move, Release };

// Turns queued raw pointer input into events, in the input step of the frame. Handlers are found
// on the hit object or its nearest ancestor that has one. For one gesture:
//   press: pointer-down;
//   moves: once the pointer has gone farther than the drag threshold from the press, drag begin
//          on the pressed object's drag handler, then a drag move for that and every later move;
//   release: pointer-up; if dragging, the drop on the object under the pointer, then drag end;
//            otherwise, a tap when the release lands on the object that took the press.
// Only one pointer is followed: a second simultaneous touch is ignored until the first ends.
class EventSystem {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // Queues raw input in screen pixels (origin lower left); processed in the next input step.
    // touch: the pointer is a finger.
    void Queue(PointerAction action, Vec2 screen, int pointerId = 0, bool touch = false);
    void Press(Vec2 screen, int pointerId = 0, bool touch = false) {
        Queue(PointerAction::Press, screen, pointerId, touch);
    }
    void Move(Vec2 screen, int pointerId = 0, bool touch = false) {
        Queue(PointerAction::Move, screen, pointerId, touch);
    }
    void Release(Vec2 screen, int pointerId = 0, bool touch = false) {
        Queue(PointerAction::Release, screen, pointerId, touch);
    }
    // Queues a key press; delivered in the next input step, after the pointer input, to every
    // key handler of the drawn objects in drawing order.
    void QueueKey(std::string key, bool shift = false);

    // Distance in pixels the pointer must travel before a press becomes a drag.
    float dragThreshold = 10;

    // Delivers every queued event (the input step of the frame).
    void Process();
    // The topmost object under the screen point that catches hits, or null.
    GameObject* Raycast(Vec2 screen) const;

    // True while a pointer is held down.
    bool pointerHeld() const { return held_; }
    bool dragging() const { return dragging_; }
    bool hasQueuedInput() const { return !queue_.empty() || !keys_.empty(); }
    // Presses taken since the event system was made (a tap counts once).
    long long presses() const { return presses_; }
    // Key presses delivered since the event system was made.
    long long keyPresses() const { return keyPresses_; }

  private:
    struct Raw {
        PointerAction action;
        Vec2 screen;
        int pointerId;
        bool touch;
    };
    void HandlePress(const Raw& raw);
    void HandleMove(const Raw& raw);
    void HandleRelease(const Raw& raw);

    Engine& engine_;
    std::deque<Raw> queue_;
    std::deque<KeyEventData> keys_;
    void DeliverKeys();
    bool held_ = false;
    long long presses_ = 0;
    long long keyPresses_ = 0;
    bool dragging_ = false;
    int pointerId_ = 0;
    PointerEventData data_;
    Ref<GameObject> pressHit_;  // the object hit at the press (for pointer-up)
};

}  // namespace engine
