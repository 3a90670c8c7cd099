/*
 * Maps SDL's mouse and finger events to one gesture at a time. Handle sorts an event to a Down,
 * Move or Up method, which checks it against the held gesture, converts the position to pixels and
 * passes it on. A Down claims the gesture by setting held_ and touch_; Moves and Ups of the other
 * kind are then refused until an Up or Cancel clears held_. SetSizes has to follow the window's
 * size, or positions come out wrongly scaled.
 */
#include "platform/sdl/pointer_input.h"

#include <SDL.h>

#include "platform/event_system.h"

namespace engine::sdl {

namespace {
// The engine follows one pointer; a touch gets an id apart from the mouse's 0.
constexpr int kMouseId = 0;
constexpr int kTouchId = 1;
}  // namespace

void PointerInput::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    // FromMouse divides by the window's size, so it is kept at 1 or more. Without a pixel size the
    // window's is used, a scale of 1.
    windowW_ = windowW > 0 ? windowW : 1;
    windowH_ = windowH > 0 ? windowH : 1;
    pixelW_ = pixelW > 0 ? pixelW : windowW_;
    pixelH_ = pixelH > 0 ? pixelH : windowH_;
}

Vec2 PointerInput::FromMouse(int x, int y) const {
    float sx = static_cast<float>(pixelW_) / windowW_, sy = static_cast<float>(pixelH_) / windowH_;
    // The centre of the pixel under the pointer, counted from the bottom.
    return {(x + 0.5f) * sx, pixelH_ - (y + 0.5f) * sy};
}

Vec2 PointerInput::FromFinger(float x, float y) const {
    return {x * pixelW_, pixelH_ - y * pixelH_};
}

bool PointerInput::MouseDown(int x, int y, bool fromTouch) {
    // held_ becomes true only past this null check, here and in FingerDown, so the Move and Up
    // methods use input_ without testing it.
    if (fromTouch || held_ || !input_)
        return false;
    held_ = true;
    touch_ = false;
    last_ = FromMouse(x, y);
    input_->Press(last_, kMouseId);
    return true;
}

bool PointerInput::MouseMove(int x, int y, bool fromTouch) {
    if (fromTouch || !held_ || touch_)
        return false;
    last_ = FromMouse(x, y);
    input_->Move(last_, kMouseId);
    return true;
}

bool PointerInput::MouseUp(int x, int y, bool fromTouch) {
    if (fromTouch || !held_ || touch_)
        return false;
    held_ = false;
    last_ = FromMouse(x, y);
    input_->Release(last_, kMouseId);
    return true;
}

bool PointerInput::FingerDown(int64_t finger, float x, float y) {
    if (held_ || !input_)
        return false;
    held_ = true;
    touch_ = true;
    finger_ = finger;
    last_ = FromFinger(x, y);
    input_->Press(last_, kTouchId, true);
    return true;
}

bool PointerInput::FingerMove(int64_t finger, float x, float y) {
    // A second finger has another id, so it can neither move nor end the first one's gesture.
    if (!held_ || !touch_ || finger != finger_)
        return false;
    last_ = FromFinger(x, y);
    input_->Move(last_, kTouchId, true);
    return true;
}

bool PointerInput::FingerUp(int64_t finger, float x, float y) {
    if (!held_ || !touch_ || finger != finger_)
        return false;
    held_ = false;
    last_ = FromFinger(x, y);
    input_->Release(last_, kTouchId, true);
    return true;
}

bool PointerInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT)
                return false;
            bool touch = event.button.which == SDL_TOUCH_MOUSEID;
            return event.type == SDL_MOUSEBUTTONDOWN
                       ? MouseDown(event.button.x, event.button.y, touch)
                       : MouseUp(event.button.x, event.button.y, touch);
        }
        case SDL_MOUSEMOTION:
            return MouseMove(event.motion.x, event.motion.y,
                             event.motion.which == SDL_TOUCH_MOUSEID);
        case SDL_FINGERDOWN:
            return FingerDown(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
        case SDL_FINGERMOTION:
            return FingerMove(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
        case SDL_FINGERUP:
            return FingerUp(event.tfinger.fingerId, event.tfinger.x, event.tfinger.y);
        default:
            return false;
    }
}

bool PointerInput::Cancel() {
    if (!held_ || !input_)
        return false;
    held_ = false;
    // Released at the last known position, as no event supplies one. The real Up that may follow
    // finds held_ false and is ignored.
    input_->Release(last_, touch_ ? kTouchId : kMouseId, touch_);
    return true;
}

}  // namespace engine::sdl
