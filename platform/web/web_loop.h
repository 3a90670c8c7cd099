// The browser's run loop: requestAnimationFrame drives Engine::Frame(dt) while the game has work
// to do; idle, it asks for no frames until input, a page event or the next due time.
#pragma once

#include <functional>

#include "platform/web/web_backend.h"

namespace engine {
class Engine;
}

namespace engine::web {

// One loop per page. The page's events reach it through the tessaly_* functions that
// web_loop.cpp exports; every event wakes the loop.
class WebLoop {
  public:
    WebLoop(Engine& engine, WebBackend& backend);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // The loop of the page, or null before one is made.
    static WebLoop* Current();

    // Draws the first frame now (the browser shows it at its next paint) and hands control to
    // the browser's event loop.
    void Start();
    // Asks for a frame at the next animation frame (at once after input).
    void Wake();

    // --- the page's events (called by the exported functions)
    void OnAnimationFrame(double nowMs);
    void OnTimer();
    // Pointer input in canvas pixels, origin upper left (as the page measures it).
    // touch: the pointer is a finger.
    void OnPointer(int action, float x, float y, int pointerId, bool touch);
    // A key press named as KeyboardEvent.key names it.
    void OnKey(const char* key, bool shift);
    void OnVisibility(bool hidden);
    void OnResize();
    void OnPageHide();

    // True while something animates or is due: the engine's pending work, or a particle burst.
    bool Busy() const;
    // Frames run so far, and whether the loop is waiting for an event (no frame asked for).
    long framesRun() const { return framesRun_; }
    bool idle() const { return !frameRequested_ && !timerSet_; }

  private:
    void ScheduleNext();

    Engine& engine_;
    WebBackend& backend_;
    double lastMs_ = -1;
    bool frameRequested_ = false;
    bool timerSet_ = false;
    // Set when the loop stopped for want of work: the next frame counts as one nominal step,
    // not as the whole idle time.
    bool resumeFromIdle_ = true;
    bool returning_ = false;  // the page is shown again: the time it was hidden is not real time
    bool hidden_ = false;
    // Engine time since which nothing has been pending; negative while something is.
    double quietSince_ = -1;
    long framesRun_ = 0;
};

}  // namespace engine::web
