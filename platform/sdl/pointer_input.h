// Mouse and touch events of SDL as the raw pointer input of the engine's event system.
#pragma once

#include <cstdint>

#include "platform/math.h"

union SDL_Event;

namespace engine {
class EventSystem;
}

namespace engine::sdl {

// Turns SDL's mouse and finger events into presses, moves and releases in screen pixels with the
// origin at the lower left. SDL also makes mouse events out of touches; those are ignored, so a
// touch is one gesture, not two. Only moves while a button or finger is down are passed on: a
// hovering mouse wakes nothing.
class PointerInput {
  public:
    // The window's size in points and its drawable size in pixels (they differ on high-DPI
    // screens); mouse positions come in points, finger positions in 0..1 of the window.
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    // Queues the event's pointer input; true when it was pointer input.
    bool Handle(const SDL_Event& event, EventSystem& input);
    // Ends a held gesture where it is (the window lost focus while the button was down).
    bool Cancel(EventSystem& input);
    bool held() const { return held_; }

  private:
    Vec2 FromMouse(int x, int y) const;
    Vec2 FromFinger(float x, float y) const;

    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    bool held_ = false;
    bool touch_ = false;  // the held gesture is a finger's
    int64_t finger_ = 0;  // which finger
    Vec2 last_;
};

}  // namespace engine::sdl
