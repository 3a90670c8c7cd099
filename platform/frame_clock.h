// How a loop on the real clock turns the time since its last frame into engine frames.
#pragma once

namespace engine {

// The frames one turn of a real-clock loop runs.
struct FrameTimes {
    // Undrawn frames of this many seconds each, run first (a clock catching up).
    int catchUpFrames = 0;
    double catchUpStep = 0;
    // The drawn frame's game time.
    double drawn = 0;
    // Time that passed but is not played: told to the engine as real time only (the first
    // frame carries it), so that the time played still counts it.
    double realOnly = 0;
};

// The frames for a gap of gap seconds since the last frame. workCameDue: the engine had work
// due within the gap (a timer, a routine's wait), which must run as it would have on time; the
// gap is then caught up in undrawn steps of maxStep, at most maxCatchUp of it. Otherwise the loop
// slept with nothing to do and was woken by the player or the window system: that wake-up is one
// frame of at most frameInterval, and the idle time is real time only, so that what the player
// starts then (a video that counts down, a merge) runs from its start on the real clock.
FrameTimes PlanFrameTimes(double gap, bool workCameDue, double frameInterval, double maxStep,
                          double maxCatchUp);

}  // namespace engine
