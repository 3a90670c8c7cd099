// A video opened after the window has idled runs its whole length: the frame that wakes the loop
// does not play the idle time, so the video's countdown starts then, on the real clock. The loop's
// own plan of frames (engine::PlanFrameTimes) is run on the virtual clock here.
#include <gtest/gtest.h>

#include <functional>

#include "platform/frame_clock.h"
#include "platform/sim/ad_card.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

constexpr double kInterval = 1.0 / 60, kStep = 1.0 / 3, kMaxCatchUp = 5;

class IdleVideo : public GameFixture {
  protected:
    // The desktop loop's turn after `gap` seconds without a frame: the plan for that gap, given
    // whether the engine had work due in it (as the last frame left it), with the input queued
    // meanwhile.
    void LoopTurn(double gap, double dueAfterLastFrame, std::function<void()> inputMeanwhile) {
        bool workCameDue = dueAfterLastFrame <= gap;
        inputMeanwhile();
        engine::FrameTimes t =
            engine::PlanFrameTimes(gap, workCameDue, kInterval, kStep, kMaxCatchUp);
        double realOnly = t.realOnly;
        for (int i = 0; i < t.catchUpFrames; ++i) {
            engine->Frame(static_cast<float>(t.catchUpStep), t.catchUpStep + realOnly);
            realOnly = 0;
        }
        engine->Frame(static_cast<float>(t.drawn), t.drawn + realOnly);
    }
};

TEST_F(IdleVideo, AfterTenIdleSecondsTheBombVideoRunsItsFiveSeconds) {
    Seconds(1.5);  // the videos have loaded; nothing moves any more
    ASSERT_GT(engine->SecondsUntilNextWork(), 10) << "the loop would sleep through the 10 s";
    const double before = Now();
    // Ten seconds with no frame, then a tap on the bomb's video offer wakes the loop.
    engine::Vec2 at = CenterOf(Object("BombButton"));
    LoopTurn(10, engine->SecondsUntilNextWork(), [&] {
        Press(at);
        Release(at);
    });
    EXPECT_LT(Now() - before, 0.1) << "the wake-up frame played the idle time";
    ASSERT_TRUE(ads->showing()) << "the tap opened the video";
    Seconds(4.8);
    ASSERT_TRUE(ads->showing());
    EXPECT_FALSE(ads->card()->rewarded()) << "the video ended early";
    Seconds(0.3);
    EXPECT_TRUE(ads->card()->rewarded()) << "the video ends after its five seconds";
}

TEST(FrameClock, GapsWithWorkDueAreCaughtUpToFiveSecondsAndIdleWakeUpsPlayOneFrame) {
    struct Case {
        const char* name;
        double gap;
        bool due;
        int steps;
        double drawn, realOnly;
    };
    const Case cases[] = {
        {"a frame on time", 1.0 / 60, true, 0, 1.0 / 60, 0},
        {"a timer after a 2 s sleep", 2, true, 5, 2 - 5 * kStep, 0},
        {"a stall of 8 s", 8, true, 14, 5 - 14 * kStep, 3},
        {"a tap after 10 idle seconds", 10, false, 0, kInterval, 10 - kInterval},
        {"a redraw 1 ms after a frame", 0.001, false, 0, 0.001, 0},
    };
    for (const Case& c : cases) {
        engine::FrameTimes t = engine::PlanFrameTimes(c.gap, c.due, kInterval, kStep, kMaxCatchUp);
        EXPECT_EQ(t.catchUpFrames, c.steps) << c.name;
        EXPECT_NEAR(t.drawn, c.drawn, 1e-9) << c.name;
        EXPECT_NEAR(t.realOnly, c.realOnly, 1e-9) << c.name;
        EXPECT_NEAR(t.catchUpFrames * t.catchUpStep + t.drawn + t.realOnly, c.gap, 1e-9)
            << c.name << ": the whole gap is told to the engine";
    }
}

}  // namespace
}  // namespace Velmora::Tessaly
