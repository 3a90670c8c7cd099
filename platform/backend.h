// What the engine needs of the program around it: a screen, drawing and sound.
#pragma once

#include <string_view>

#include "platform/audio.h"
#include "platform/math.h"

namespace engine {

class Engine;
class RenderTexture;

// A backend draws the scene and plays its sounds. The desktop window and the headless backend
// of tests and the simulator both implement it; the engine never knows which one it has.
class Backend {
  public:
    virtual ~Backend() = default;
    // The screen's size in whole pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // Draws the current scene (the render step of the frame).
    virtual void Render(Engine& engine) = 0;
    // Draws the current scene into target instead of the screen.
    virtual void RenderTo(Engine& engine, RenderTexture& target) = 0;
    virtual AudioOutput& Audio() = 0;
    // Pixels the pointer must travel before a press becomes a drag (scaled by screen density).
    virtual float DragThreshold() const { return 10; }
    // False when the text's letters cannot be drawn as such: the desktop has no font for its
    // script (Chinese, Japanese and Korean need fonts-noto-cjk).
    virtual bool CanShowText(std::string_view utf8) const {
        (void)utf8;
        return true;
    }
};

}  // namespace engine
