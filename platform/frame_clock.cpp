#include "platform/frame_clock.h"

#include <algorithm>

namespace engine {

FrameTimes PlanFrameTimes(double gap, bool workCameDue, double frameInterval, double maxStep,
                          double maxCatchUp) {
    FrameTimes t;
    gap = std::max(0.0, gap);
    double played = workCameDue ? std::min(gap, maxCatchUp) : std::min(gap, frameInterval);
    t.realOnly = gap - played;
    // A long gap with work due: the clock catches up in whole engine steps, undrawn.
    while (played > maxStep + 1e-6) {
        ++t.catchUpFrames;
        played -= maxStep;
    }
    t.catchUpStep = maxStep;
    t.drawn = played;
    return t;
}

}  // namespace engine
