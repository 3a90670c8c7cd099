#include "platform/web/web_loop.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particles.h"

namespace engine::web {

namespace {

WebLoop* g_loop = nullptr;

// A frame at the display's next refresh; calls tessaly_frame(timestamp).
// clang-format off
EM_JS(void, tw_request_frame, (),
      { requestAnimationFrame(function(now) { Module._tessaly_frame(now); }); });

// A wake-up after ms milliseconds (replacing any earlier one); calls tessaly_timer().
EM_JS(void, tw_set_timer, (double ms), {
    if (Module.tessalyTimer)
        clearTimeout(Module.tessalyTimer);
    Module.tessalyTimer = setTimeout(
        function() {
            Module.tessalyTimer = 0;
            Module._tessaly_timer();
        },
        ms);
});
// clang-format on

// clang-format off
EM_JS(void, tw_clear_timer, (), {
    if (Module.tessalyTimer)
        clearTimeout(Module.tessalyTimer);
    Module.tessalyTimer = 0;
});
// clang-format on

// clang-format off
EM_JS(void, tw_audio_pause, (int paused), {
    var ctx = Module.tessaly.audio;
    if (!ctx)
        return;
    if (paused)
        ctx.suspend();
    else
        ctx.resume();
});
// clang-format on

// Waits shorter than this run on animation frames; longer ones sleep on a timer first.
constexpr double kSleepThreshold = 0.05;
constexpr double kNominalFrame = 1.0 / 60.0;
// The engine's longest frame, and the longest gap that is caught up (as the desktop loop does).
constexpr double kMaxStep = 1.0 / 3.0;
constexpr double kMaxCatchUp = 5.0;
// How long the loop goes on drawing once nothing is pending (as long as the desktop loop does).
constexpr double kIdleGrace = 0.5;
// The tasks the first frame is painted in after its own.
constexpr int kFirstPaintParts = 6;

}  // namespace

WebLoop::WebLoop(Engine& engine, WebBackend& backend) : engine_(engine), backend_(backend) {
    g_loop = this;
}

WebLoop::~WebLoop() {
    if (g_loop == this)
        g_loop = nullptr;
}

WebLoop* WebLoop::Current() {
    return g_loop;
}

void WebLoop::Start() {
    // The first frame runs in this task, not at an animation frame, and is painted in parts,
    // each in a task of its own, off screen until the whole of it is shown: on a slow phone its
    // script and its drawing (the whole canvas) made one long task. Its time is the nominal
    // frame's, as at an animation frame; the next frame is asked for once it is shown.
    backend_.StagePaint(kFirstPaintParts, [this] { ScheduleNext(); });
    OnAnimationFrame(emscripten_get_now());
}

void WebLoop::Wake() {
    if (hidden_ || frameRequested_)
        return;
    if (timerSet_) {
        tw_clear_timer();
        timerSet_ = false;
    }
    frameRequested_ = true;
    tw_request_frame();
}

bool WebLoop::Busy() const {
    if (engine_.HasPendingWork())
        return true;
    bool bursting = false;
    engine_.ForEachObject([&bursting](GameObject& obj) {
        if (bursting || !obj.activeInHierarchy())
            return;
        if (auto* p = obj.GetComponent<ParticleSystem>(); p && p->isPlaying())
            bursting = true;
    });
    return bursting;
}

void WebLoop::OnAnimationFrame(double nowMs) {
    frameRequested_ = false;
    if (hidden_)
        return;
    // The real time since the last frame; after a return from a hidden page, none of the time
    // away (it was not spent with the game in front).
    double real = kNominalFrame;
    if (!returning_ && lastMs_ >= 0)
        real = std::max(0.0, (nowMs - lastMs_) / 1000.0);
    // A loop that slept with nothing due plays no time for its sleep; its real time still passed.
    double dt = resumeFromIdle_ ? kNominalFrame : real;
    lastMs_ = nowMs;
    resumeFromIdle_ = false;
    returning_ = false;
    if (backend_.RefreshScreenSize())
        engine_.input().dragThreshold = backend_.DragThreshold();
    // The engine takes at most a third of a second a frame. A longer gap (the loop slept until
    // a timer, or the browser was slow) is caught up in such steps, drawn only at the end, so a
    // five-second countdown takes five seconds; a stall beyond kMaxCatchUp is not played.
    dt = std::min(dt, kMaxCatchUp);
    double unplayed = std::max(0.0, real - dt);  // the first frame carries it as real time
    backend_.SetDrawing(false);
    while (dt > kMaxStep + 1e-6) {
        engine_.Frame(static_cast<float>(kMaxStep), kMaxStep + unplayed);
        unplayed = 0;
        dt -= kMaxStep;
    }
    backend_.SetDrawing(true);
    engine_.Frame(static_cast<float>(dt), dt + unplayed);
    ++framesRun_;
    if (!backend_.StagedPaintPending())
        ScheduleNext();
}

void WebLoop::ScheduleNext() {
    if (!Busy()) {
        // Components that poll on fixed steps (the generator deals when the starting tile is
        // free) show no pending work; a few more frames give them their steps before the loop
        // stops. Then nothing animates and nothing is due: no frames until the page tells of
        // an event.
        double now = engine_.time().unscaledTime;
        if (quietSince_ < 0)
            quietSince_ = now;
        if (now - quietSince_ < kIdleGrace) {
            frameRequested_ = true;
            tw_request_frame();
            return;
        }
        quietSince_ = -1;
        resumeFromIdle_ = true;
        return;
    }
    quietSince_ = -1;
    double wait = engine_.SecondsUntilNextWork();
    bool bursting = !engine_.HasPendingWork();  // only particles keep it busy
    if (!bursting && wait > kSleepThreshold) {
        // Something is due later (an ad loading, a delayed call): sleep until shortly before.
        timerSet_ = true;
        tw_set_timer(std::min(wait - kNominalFrame, 3600.0) * 1000.0);
        return;
    }
    frameRequested_ = true;
    tw_request_frame();
}

void WebLoop::OnTimer() {
    timerSet_ = false;
    Wake();
}

void WebLoop::OnPointer(int action, float x, float y, int pointerId, bool touch) {
    if (action < 0 || action > 2)
        return;
    // The page measures from the upper left; the engine's screen starts at the lower left.
    Vec2 screen{x, static_cast<float>(backend_.ScreenHeight()) - y};
    engine_.input().Queue(static_cast<PointerAction>(action), screen, pointerId, touch);
    quietSince_ = -1;  // input starts the frames after it afresh (see OnKey)
    Wake();
}

void WebLoop::OnKey(const char* key, bool shift) {
    if (!key || !*key)
        return;
    engine_.input().QueueKey(key, shift);
    // A drop by key makes the game busy for no frame (no pointer is held): without a fresh
    // grace the loop could stop before the fixed step that deals the next piece.
    quietSince_ = -1;
    Wake();
}

void WebLoop::OnVisibility(bool hidden) {
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    tw_audio_pause(hidden ? 1 : 0);
    engine_.SetApplicationPaused(hidden);
    if (hidden) {
        if (timerSet_)
            tw_clear_timer();
        timerSet_ = false;
    } else {
        resumeFromIdle_ = true;
        returning_ = true;
        Wake();
    }
}

void WebLoop::OnResize() {
    if (backend_.RefreshScreenSize())
        engine_.input().dragThreshold = backend_.DragThreshold();
    Wake();
}

void WebLoop::OnPageHide() {
    engine_.Quit();
}

}  // namespace engine::web

// The page's events. Each does nothing before the loop exists.
extern "C" {

EMSCRIPTEN_KEEPALIVE void tessaly_frame(double nowMs) {
    if (auto* loop = engine::web::WebLoop::Current())
        loop->OnAnimationFrame(nowMs);
}

EMSCRIPTEN_KEEPALIVE void tessaly_timer() {
    if (auto* loop = engine::web::WebLoop::Current())
        loop->OnTimer();
}

EMSCRIPTEN_KEEPALIVE void tessaly_pointer(int action, float x, float y, int pointerId, int touch) {
    if (auto* loop = engine::web::WebLoop::Current())
        loop->OnPointer(action, x, y, pointerId, touch != 0);
}

EMSCRIPTEN_KEEPALIVE void tessaly_key(const char* key, int shift) {
    if (auto* loop = engine::web::WebLoop::Current())
        loop->OnKey(key, shift != 0);
}

EMSCRIPTEN_KEEPALIVE void tessaly_visibility(int hidden) {
    if (auto* loop = engine::web::WebLoop::Current())
        loop->OnVisibility(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void tessaly_resize() {
    if (auto* loop = engine::web::WebLoop::Current())
        loop->OnResize();
}

EMSCRIPTEN_KEEPALIVE void tessaly_pagehide() {
    if (auto* loop = engine::web::WebLoop::Current())
        loop->OnPageHide();
}

EMSCRIPTEN_KEEPALIVE void tessaly_wake() {
    if (auto* loop = engine::web::WebLoop::Current())
        loop->Wake();
}
}
