// Routines, delayed calls and tweens on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The log is a member of the component, so a routine or delayed call that ran after its owner was
// destroyed would write to freed memory.
struct Owner : Component {
    std::vector<std::string> log;
    Routine Timeline() {
        log.push_back("begin");
        co_await WaitForSeconds{0.25f};
        log.push_back("0.25 at frame " + std::to_string(engine().time().frameCount));
        co_await WaitForSeconds{0.2f};
        log.push_back("0.45 at frame " + std::to_string(engine().time().frameCount));
        co_await NextFrame{};
        log.push_back("next at frame " + std::to_string(engine().time().frameCount));
    }
    // The operation is taken by value so that the suspended routine holds its own handle. Copies
    // share one state: completing another copy resumes this routine.
    Routine Waiter(AsyncOperation<int> op) {
        auto& done = co_await op;
        log.push_back("op " + std::to_string(done.Error()) + " " + std::to_string(done.Result()));
    }
    void Mark() { log.push_back("invoked at frame " + std::to_string(engine().time().frameCount)); }
};

class RoutineTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    Engine engine{backend};
    // The engine owns this object and the fixture only refers to it, so owner must not be used
    // once a test has destroyed it.
    Owner& owner = engine.CreateObject("owner").AddComponent<Owner>();
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
};

TEST_F(RoutineTest, WaitsResumeOnTheFrameTheirTimeIsReached) {
    owner.StartRoutine(owner.Timeline());
    ASSERT_EQ(owner.log, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
    Frames(40);
    // At 60 frames a second 0.25 s is 15 frames and 0.2 s is 12 more, which gives 27. NextFrame
    // then adds exactly one.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"begin", "0.25 at frame 15", "0.45 at frame 27",
                                                   "next at frame 28"}));
}

TEST_F(RoutineTest, DelayedCallsKeepTheirTimesAtAnyFrameRate) {
    // The name is a separate argument, and it is what IsInvoking looks up, not the method pointer.
    owner.Invoke(&Owner::Mark, 0.45f, "Mark");
    EXPECT_TRUE(owner.IsInvoking("Mark"));
    Frames(1, 0.3f);
    EXPECT_TRUE(owner.log.empty());
    // The clock goes from 0.3 to 0.6 and passes 0.45 on the way, so the call runs on the first
    // frame at or after its time.
    Frames(1, 0.3f);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"invoked at frame 2"}));
    EXPECT_FALSE(owner.IsInvoking("Mark"));
}

TEST_F(RoutineTest, CancelInvokeDropsPendingCalls) {
    owner.Invoke(&Owner::Mark, 0.1f);
    owner.CancelInvoke();
    // Ten frames are about 0.17 s, past the 0.1 s at which the call was due.
    Frames(10);
    EXPECT_TRUE(owner.log.empty());
}

TEST_F(RoutineTest, RoutineAndDelayedCallsOfADestroyedOwnerNeverRun) {
    owner.StartRoutine(owner.Timeline());
    owner.Invoke(&Owner::Mark, 0.3f);
    // The Ref tests false once its object is gone, so it can be asked after the destruction when
    // the plain reference cannot.
    Ref<Owner> ref(owner);
    // Five frames are about 0.08 s, so both the routine and the delayed call are still waiting
    // when their owner is destroyed.
    Frames(5);
    engine.Destroy(&owner.gameObject());
    Frames(1);
    ASSERT_FALSE(ref);
    // The owner's log went with it; nothing may touch it again (ASan would catch a resume).
    Frames(60);
    EXPECT_FALSE(engine.HasPendingWork());
}

TEST_F(RoutineTest, StopAllRoutinesEndsOnlyThatComponentsWaitingRoutines) {
    auto& other = owner.gameObject().AddComponent<Owner>();
    owner.StartRoutine(owner.Timeline());
    other.StartRoutine(other.Timeline());
    owner.StopAllRoutines();
    Frames(40);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(other.log.size(), 4u) << "a routine of another component on the same object goes on";
}

TEST_F(RoutineTest, OperationResumesItsRoutineWhenCompleted) {
    AsyncOperation<int> op;
    owner.StartRoutine(owner.Waiter(op));
    Frames(3);
    EXPECT_EQ(owner.log.size(), 0u);
    // The posted call runs inside the next frame, and the waiting routine resumes in that same
    // frame.
    engine.Post([op] { op.Complete(0, 42); });
    Frames(1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"op 0 42"}));

    AsyncOperation<int> failed;
    // Only an error code is given here, so the result stays at 0 and the log reads "op 7 0".
    failed.Complete(7);
    owner.StartRoutine(owner.Waiter(failed));
    EXPECT_EQ(owner.log.back(), "op 7 0") << "an operation already done does not wait";
}

TEST_F(RoutineTest, ThrowingRoutineEndsWithAnErrorLineAndTheGameGoesOn) {
    struct Thrower : Component {
        Routine Fail() {
            // Waiting one frame first moves the throw out of StartRoutine and into the engine's
            // own frame, where an escaping exception would end the test.
            co_await NextFrame{};
            throw std::runtime_error("broken");
        }
    };
    auto& t = engine.CreateObject("t").AddComponent<Thrower>();
    t.StartRoutine(t.Fail());
    Frames(2);
    EXPECT_FALSE(engine.HasPendingWork());
}

TEST(Tween, ZeroSecondTweenSetsItsValueOnItsFirstUpdateAndSequencesFollow) {
    HeadlessBackend backend;
    Engine engine{backend};
    auto& obj = engine.CreateObject("window");
    RectTransform& rect = obj.transform();
    rect.anchoredPosition.x = 700;
    bool done = false;
    // Both tweens drive the same x and update in the order they were added. The slide reads its
    // start value on its first update, after the jump, so it starts from -700 and not from 700.
    Tweens::MoveAnchoredX(rect, -700, 0);
    Tweens::MoveAnchoredX(rect, 0, 0.35f, [&] { done = true; });
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -700) << "the jump, then the slide starts from it";
    // The first frame only starts the slide, with no time elapsed. Twenty more make 0.333 s, and
    // the one after them reaches 0.35 s.
    for (int i = 0; i < 20; ++i)
        engine.Frame(kFrame);
    EXPECT_FALSE(done);
    EXPECT_GT(rect.anchoredPosition.x, -700);
    EXPECT_LT(rect.anchoredPosition.x, 0);
    engine.Frame(kFrame);
    EXPECT_TRUE(done) << "0.35 s after the start";
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0);
}

TEST(Tween, ColourFadeAndUnscaledCrossFade) {
    HeadlessBackend backend;
    Engine engine{backend};
    auto& image = engine.CreateObject("bg").AddComponent<Image>();
    image.color = {0, 0, 0, 0};
    Tweens::FadeColor(image, {0, 0, 0, 0.5f}, 0.5f);
    engine.SetTimeScale(0);
    image.canvasAlpha = 0;
    // The last argument selects unscaled time. This fade changes canvasAlpha, apart from the
    // colour's own alpha, so the two can run side by side.
    image.CrossFadeAlpha(1, 0.5f, true);
    // One frame starts the fade and thirty more make up its 0.5 s.
    for (int i = 0; i < 31; ++i)
        engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(image.canvasAlpha, 1) << "runs while the game's time stands still";
    EXPECT_FLOAT_EQ(image.color.a, 0) << "the scaled fade waits";
    engine.SetTimeScale(1);
    for (int i = 0; i < 31; ++i)
        engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
}

TEST(Tween, TweenOfADestroyedObjectIsDroppedWithoutCompleting) {
    HeadlessBackend backend;
    Engine engine{backend};
    auto& obj = engine.CreateObject("w");
    bool done = false;
    Tweens::MoveAnchoredX(obj.transform(), 10, 0.2f, [&] { done = true; });
    engine.Frame(kFrame);
    engine.Destroy(&obj);
    // Thirty frames are well past the 0.2 s the tween would have needed, so a tween still alive
    // would have called back by now.
    for (int i = 0; i < 30; ++i)
        engine.Frame(kFrame);
    EXPECT_FALSE(done);
    EXPECT_TRUE(engine.tweens().empty());
}

}  // namespace
