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

bool PointerInput::Handle(const SDL_Event& event, EventSystem& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                held_)
                return false;
            held_ = true;
            touch_ = false;
            last_ = FromMouse(event.button.x, event.button.y);
            input.Press(last_, kMouseId);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !held_ || touch_)
                return false;
            last_ = FromMouse(event.motion.x, event.motion.y);
            input.Move(last_, kMouseId);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !held_ || touch_)
                return false;
            held_ = false;
            last_ = FromMouse(event.button.x, event.button.y);
            input.Release(last_, kMouseId);
            return true;
        case SDL_FINGERDOWN:
            if (held_)
                return false;  // a second finger, or a finger while the mouse is down
            held_ = true;
            touch_ = true;
            finger_ = event.tfinger.fingerId;
            last_ = FromFinger(event.tfinger.x, event.tfinger.y);
            input.Press(last_, kTouchId);
            return true;
        case SDL_FINGERMOTION:
            if (!held_ || !touch_ || event.tfinger.fingerId != finger_)
                return false;
            last_ = FromFinger(event.tfinger.x, event.tfinger.y);
            input.Move(last_, kTouchId);
            return true;
        case SDL_FINGERUP:
            if (!held_ || !touch_ || event.tfinger.fingerId != finger_)
                return false;
            held_ = false;
            last_ = FromFinger(event.tfinger.x, event.tfinger.y);
            input.Release(last_, kTouchId);
            return true;
        default:
            return false;
    }
}

bool PointerInput::Cancel(EventSystem& input) {
    if (!held_)
        return false;
    held_ = false;
    input.Release(last_, touch_ ? kTouchId : kMouseId);
    return true;
}

}  // namespace engine::sdl
