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
// touch is one gesture, not two. One gesture at a time: a second finger, or the mouse while a
// finger is down, is ignored. Only moves while a button or finger is down are passed on: a
// hovering mouse wakes nothing.
class PointerInput {
  public:
    explicit PointerInput(EventSystem* input = nullptr) : input_(input) {}
    void Attach(EventSystem& input) { input_ = &input; }

    // The window's size in points and its drawable size in pixels (they differ on high-DPI
    // screens); mouse positions come in points, finger positions in 0..1 of the window.
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    // Queues the event's pointer input; true when it was pointer input that was used.
    bool Handle(const SDL_Event& event);
    // Ends a held gesture where it is (the window lost focus while the button was down).
    bool Cancel();
    bool held() const { return held_; }

    // The same, by parts. fromTouch marks mouse events that SDL made out of a touch. Mouse
    // positions are window points from the top left; finger positions 0..1 of the window.
    bool MouseDown(int x, int y, bool fromTouch);
    bool MouseMove(int x, int y, bool fromTouch);
    bool MouseUp(int x, int y, bool fromTouch);
    bool FingerDown(int64_t finger, float x, float y);
    bool FingerMove(int64_t finger, float x, float y);
    bool FingerUp(int64_t finger, float x, float y);

  private:
    Vec2 FromMouse(int x, int y) const;
    Vec2 FromFinger(float x, float y) const;

    EventSystem* input_;
    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    bool held_ = false;
    bool touch_ = false;  // the held gesture is a finger's
    int64_t finger_ = 0;  // which finger
    Vec2 last_;
};

}  // namespace engine::sdl
