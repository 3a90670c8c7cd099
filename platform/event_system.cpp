/*
 * Turns queued pointer and key input into calls on the handler components of scene objects.
 * Process empties the pointer queue first, then the key queue. A press finds the object hit and
 * fixes which objects will get the pointer-up, the tap and the drag. Later moves and the release
 * act on those remembered objects, and the handlers of one gesture share a single event record, so
 * what one writes there the next can read.
 */
#include "platform/event_system.h"

#include <vector>

#include "platform/component.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace engine {

namespace {
// The hit object or its nearest ancestor that has a handler of kind I.
template <class I>
GameObject* HandlerOf(GameObject* obj) {
    // Disabled components count here although Deliver skips them, so an object whose only handler
    // is disabled still ends the climb.
    for (GameObject* o = obj; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<I*>(c.get()))
                return o;
    return nullptr;
}

// Any one of the three drag interfaces is enough, so an object that only wants the end of a drag
// can still be the dragged one.
GameObject* DragHandlerOf(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<IDragHandler*>(c.get()) || dynamic_cast<IBeginDragHandler*>(c.get()) ||
                dynamic_cast<IEndDragHandler*>(c.get()))
                return o;
    return nullptr;
}

// Calls the handler of kind I on every enabled component of obj that has one.
template <class I, class Call>
void Deliver(GameObject* obj, Call call) {
    if (!obj)
        return;
    // The pointers are copied first because a handler may add components to obj, which would upset
    // a loop over its own list.
    std::vector<Component*> comps;
    for (auto& c : obj->components())
        comps.push_back(c.get());
    for (Component* c : comps)
        if (auto* h = dynamic_cast<I*>(c); h && c->enabled())
            call(*h);
}
}  // namespace

void EventSystem::Queue(PointerAction action, Vec2 screen, int pointerId, bool touch) {
    queue_.push_back({action, screen, pointerId, touch});
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
    // Each later hit in drawing order replaces the earlier one, so the object drawn last wins.
    GameObject* top = nullptr;
    auto switchedOff = [](const GameObject& o) {
        auto* sw = o.GetComponent<HitTestSwitch>();
        return sw && sw->enabled() && !sw->blocksHits;
    };
    VisitDrawOrder(engine_, [&](GameObject& obj) {
        if (switchedOff(obj))
            return false;
        // A nested layer is visited apart from its parent: its ancestors' switches still count.
        if (IsNestedLayer(obj))
            for (const GameObject* a = obj.parent(); a; a = a->parent())
                if (switchedOff(*a))
                    return false;
        for (auto& c : obj.components()) {
            Graphic* g = AsGraphic(c.get());
            if (g && g->enabled() && g->raycastTarget &&
                obj.transform().ContainsScreenPoint(screen)) {
                top = &obj;
                break;
            }
        }
        return true;
    });
    return top;
}

void EventSystem::Process() {
    // Each entry is removed before it is handled, so input that a handler queues is still
    // processed in this same call.
    while (!queue_.empty()) {
        Raw raw = queue_.front();
        queue_.pop_front();
        switch (raw.action) {
            case PointerAction::Press:
                HandlePress(raw);
                break;
            case PointerAction::Move:
                HandleMove(raw);
                break;
            case PointerAction::Release:
                HandleRelease(raw);
                break;
        }
    }
    DeliverKeys();
}

// --- keys
void EventSystem::QueueKey(std::string key, bool shift) {
    keys_.push_back({std::move(key), shift});
}

void EventSystem::DeliverKeys() {
    while (!keys_.empty()) {
        KeyEventData key = keys_.front();
        keys_.pop_front();
        ++keyPresses_;
        // The handlers are gathered first: a handler may open or close panels.
        std::vector<Ref<GameObject>> targets;
        VisitDrawOrder(engine_, [&](GameObject& obj) {
            // HandlerOf climbs to ancestors, so comparing with the object itself keeps a parent
            // from being listed once per child.
            if (HandlerOf<IKeyHandler>(&obj) == &obj)
                targets.emplace_back(&obj);
            return true;
        });
        for (Ref<GameObject>& t : targets)
            if (t)
                Deliver<IKeyHandler>(t.get(), [&](auto& h) { h.OnKey(key); });
    }
}

void EventSystem::HandlePress(const Raw& raw) {
    if (held_)
        return;  // a second touch while one is down is ignored
    held_ = true;
    ++presses_;
    dragging_ = false;
    pointerId_ = raw.pointerId;
    data_ = PointerEventData{};
    data_.position = data_.pressPosition = raw.screen;
    data_.pointerId = raw.pointerId;
    data_.touch = raw.touch;
    GameObject* hit = Raycast(raw.screen);
    // The three lookups are independent: a press may give the tap to a child and the drag to its
    // ancestor.
    pressHit_ = HandlerOf<IPointerDownHandler>(hit);
    data_.pointerPress = HandlerOf<IPointerClickHandler>(hit);
    data_.pointerDrag = DragHandlerOf(hit);
    Deliver<IPointerDownHandler>(pressHit_.get(), [&](auto& h) { h.OnPointerDown(data_); });
}

void EventSystem::HandleMove(const Raw& raw) {
    if (!held_ || raw.pointerId != pointerId_)
        return;
    // The delta must be taken before position is overwritten.
    data_.delta = raw.screen - data_.position;
    data_.position = raw.screen;
    if (!dragging_) {
        // Distance is measured from the press, not the last move. With threshold 10 and a press at
        // (100,100), (106,100) is 6 away and waits; (106,108) is exactly 10 away and starts the
        // drag, with delta (0,8).
        if (!data_.pointerDrag || (raw.screen - data_.pressPosition).Length() < dragThreshold)
            return;
        dragging_ = true;
        data_.pointerPress = nullptr;  // a drag is never also a tap
        Deliver<IBeginDragHandler>(data_.pointerDrag.get(), [&](auto& h) { h.OnBeginDrag(data_); });
    }
    Deliver<IDragHandler>(data_.pointerDrag.get(), [&](auto& h) { h.OnDrag(data_); });
}

void EventSystem::HandleRelease(const Raw& raw) {
    if (!held_ || raw.pointerId != pointerId_)
        return;
    data_.delta = raw.screen - data_.position;
    data_.position = raw.screen;
    held_ = false;
    Deliver<IPointerUpHandler>(pressHit_.get(), [&](auto& h) { h.OnPointerUp(data_); });
    if (dragging_) {
        dragging_ = false;
        // With a release at (200,300) and dropOffset (0,80), the drop looks for its target at
        // (200,380). OnDrop runs before OnEndDrag, so the dragged object can react to the outcome.
        GameObject* target = HandlerOf<IDropHandler>(Raycast(raw.screen + data_.dropOffset));
        Deliver<IDropHandler>(target, [&](auto& h) { h.OnDrop(data_); });
        Deliver<IEndDragHandler>(data_.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(data_); });
    } else if (data_.pointerPress) {
        GameObject* under = HandlerOf<IPointerClickHandler>(Raycast(raw.screen));
        // Handler objects are compared, not the hit objects, so pressing one child and releasing
        // on another child of the same tap handler still counts.
        if (under == data_.pointerPress.get())
            Deliver<IPointerClickHandler>(under, [&](auto& h) { h.OnPointerClick(data_); });
    }
    pressHit_.reset();
    data_.pointerPress.reset();
    data_.pointerDrag.reset();
}

}  // namespace engine
