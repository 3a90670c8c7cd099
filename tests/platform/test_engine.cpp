// The engine's promises: lifecycle, the frame order, destruction, scenes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

using namespace engine;

namespace {

// Steps a headless engine frame by frame and compares what ran, and in which order, with what the
// engine promises. Probes run lambdas from their lifecycle calls, small local components add
// routines and handlers, and a Journal collects their lines in one list. Many tests spend one
// frame letting a probe start before they set the hooks that matter. At 60 frames a second, delays
// turn into frame counts: 0.5 s is 30 frames.
constexpr float kFrame = 1.0f / 60.0f;

// A component whose lifecycle calls run the lambdas a test gives it.
class Probe : public Component {
  public:
    std::function<void()> onAwake, onStart, onFixed, onUpdate, onDestroy;
    void Awake() override {
        // The hook is copied before the call because several tests clear it from inside itself;
        // assigning nullptr would otherwise destroy the lambda while it still runs. An empty hook
        // is skipped.
        if (auto call = onAwake)
            call();  // a call may replace itself
    }
    void Start() override {
        if (auto call = onStart)
            call();  // a call may replace itself
    }
    void FixedUpdate() override {
        if (auto call = onFixed)
            call();  // a call may replace itself
    }
    void Update() override {
        if (auto call = onUpdate)
            call();  // a call may replace itself
    }
    void OnDestroy() override {
        if (auto call = onDestroy)
            call();  // a call may replace itself
    }
};

// Records what happens, in order.
struct Journal {
    std::vector<std::string> lines;
    void operator()(std::string line) { lines.push_back(std::move(line)); }
};

class EngineTest : public ::testing::Test {
  protected:
    // Declared before the engine, which is built on it and so is also destroyed before it.
    HeadlessBackend backend;
    Engine engine{backend};

    Probe& MakeProbe(const std::string& name, GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent).AddComponent<Probe>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
};

TEST_F(EngineTest, SceneLoadRunsEveryAwakeBeforeAnyStart) {
    Journal log;
    engine.RegisterScene("Test", [&](Engine& e) {
        for (const char* name : {"a", "b"}) {
            auto& p = e.CreateObject(name).AddComponent<Probe>();
            // The hooks run after this builder has returned, so they keep their own copy of the
            // name. They can be set after AddComponent because Awake waits until the scene is
            // built.
            std::string n = name;
            p.onAwake = [&log, n] { log("awake " + n); };
            p.onStart = [&log, n] { log("start " + n); };
        }
    });
    ASSERT_TRUE(engine.LoadSceneNow("Test"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"awake a", "awake b", "start a", "start b"}));
}

// The start-up in parts runs the same Awakes and Starts in the same order as LoadSceneNow, a
// Start that makes an object included, and a frame before the last part runs the rest first.
TEST_F(EngineTest, SceneStartedInPartsRunsStartsInTheOrderOfOneCall) {
    Journal log;
    engine.RegisterScene("Test", [&](Engine& e) {
        for (const char* name : {"a", "b", "c"}) {
            auto& p = e.CreateObject(name).AddComponent<Probe>();
            std::string n = name;
            p.onAwake = [&log, n] { log("awake " + n); };
            p.onStart = [&log, &e, n] {
                log("start " + n);
                // An object made during a Start joins the end of the queue: "start made" comes
                // after b and c, not right after a.
                if (n == "a") {
                    auto& made = e.CreateObject("made").AddComponent<Probe>();
                    made.onStart = [&log] { log("start made"); };
                }
            };
        }
        // Destroyed before the starts begin, so its Start must neither run nor take up a part; the
        // count of 4 below would otherwise be off.
        auto& gone = e.CreateObject("gone").AddComponent<Probe>();
        gone.onStart = [&log] { log("start gone"); };
        e.Destroy(&gone.gameObject());
    });
    ASSERT_TRUE(engine.LoadSceneNow("Test"));
    std::vector<std::string> oneCall = log.lines;
    ASSERT_EQ(oneCall.back(), "start made");

    log.lines.clear();
    ASSERT_TRUE(engine.BuildSceneNow("Test"));
    EXPECT_EQ(log.lines.size(), 3u) << "only the Awakes";
    // Begins at 1 because the last call runs a Start too but returns true and skips the loop body:
    // three calls return false, the fourth true.
    int parts = 1;
    // The lambda is asked whether to go on; answering false ends the call after a single Start.
    while (!engine.StartSomeNow([] { return false; }))
        ++parts;
    EXPECT_EQ(log.lines, oneCall);
    EXPECT_EQ(parts, 4) << "one Start a part: a, b, c, then the one a made";
    EXPECT_EQ(engine.Find("gone"), nullptr);

    log.lines.clear();
    ASSERT_TRUE(engine.BuildSceneNow("Test"));
    // Runs the Start of a alone and leaves b, c and the object a makes to the frame.
    ASSERT_FALSE(engine.StartSomeNow([] { return false; }));
    Frames(1);
    EXPECT_EQ(log.lines, oneCall) << "the frame started the rest";
    // True at once, since the frame left nothing to start.
    EXPECT_TRUE(engine.StartSomeNow([] { return false; }));
}

TEST_F(EngineTest, FrameStepsRunInTheDocumentedOrder) {
    Journal log;
    auto& probe = MakeProbe("p");
    struct Routines : Component {
        Journal* log;
        Routine Seconds() {
            // A wait of zero seconds still gives way: the routine goes on in the next frame, not
            // in the one that started it.
            co_await WaitForSeconds{0};
            (*log)("routine seconds");
        }
        Routine EndOfFrame() {
            co_await WaitForEndOfFrame{};
            (*log)("routine end of frame");
        }
    };
    auto& routines = probe.gameObject().AddComponent<Routines>();
    routines.log = &log;
    Frames(1);  // let the probe start
    probe.onFixed = [&] { log("fixed"); };
    probe.onUpdate = [&] {
        log("update");
        // Cleared so that the second frame does not start the calls, routines and tween again.
        probe.onUpdate = nullptr;
        probe.InvokeNamed(
            "call", [&] { log("delayed call"); }, 0);
        routines.StartRoutine(routines.Seconds());
        routines.StartRoutine(routines.EndOfFrame());
        // With only apply set, the tween applies once, in the frame that started it; the second
        // frame logs no further "tween".
        Tweens::Setup setup;
        setup.apply = [&](float) { log("tween"); };
        engine.tweens().Start(std::move(setup));
    };
    Frames(1);
    // The delayed call and the waits began in this frame's update: end of frame comes at once,
    // the others in the next frame.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"fixed", "update", "tween", "routine end of frame"}));
    log.lines.clear();
    // Fixed steps follow a 0.02 s clock, not the frames, so whether the next frame holds one is no
    // concern of this check.
    probe.onFixed = nullptr;
    Frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"delayed call", "routine seconds"}));
}

TEST_F(EngineTest, DelayedCallDueInAFrameRunsBeforeThatFramesEndOfFrameRoutines) {
    Journal log;
    struct Owner : Component {
        Journal* log;
        bool flag = true;
        // The flag is read again after each end of frame. Were the delayed call to run after these
        // routines, they would see the change one frame later, at 7.
        Routine WaitForFlag() {
            while (flag)
                co_await WaitForEndOfFrame{};
            (*log)("routine saw the flag cleared at frame " +
                   std::to_string(engine().time().frameCount));
        }
    };
    auto& owner = engine.CreateObject("o").AddComponent<Owner>();
    owner.log = &log;
    // Asked before the first frame, so 0.1 s at 1/60 s a frame falls due in frame 6.
    owner.InvokeNamed(
        "clear",
        [&] {
            owner.flag = false;
            log("flag cleared at frame " + std::to_string(engine.time().frameCount));
        },
        0.1f);
    owner.StartRoutine(owner.WaitForFlag());
    Frames(10);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "flag cleared at frame 6");
    EXPECT_EQ(log.lines[1], "routine saw the flag cleared at frame 6");
}

TEST_F(EngineTest, ObjectDestroyedInUpdateReadsAbsentAtThatFramesEnd) {
    auto& victim = engine.CreateObject("victim");
    Ref<GameObject> handle(victim);
    bool presentInUpdate = false, presentAtEnd = true;
    struct Watcher : Component {
        std::function<void()> atEnd;
        Routine Watch() {
            co_await WaitForEndOfFrame{};
            // Runs in the routine's end-of-frame step, which comes after the objects destroyed in
            // Update have been removed.
            atEnd();
        }
    };
    auto& probe = MakeProbe("p");
    auto& watcher = probe.gameObject().AddComponent<Watcher>();
    Frames(1);
    probe.onUpdate = [&] {
        probe.onUpdate = nullptr;
        engine.Destroy(handle.get());
        // Read right after the request: the handle still finds the object, so the rest of this
        // Update can go on using it.
        presentInUpdate = static_cast<bool>(handle);
        watcher.atEnd = [&] { presentAtEnd = static_cast<bool>(handle); };
        watcher.StartRoutine(watcher.Watch());
    };
    Frames(1);
    EXPECT_TRUE(presentInUpdate) << "destruction waits for the end of the frame";
    EXPECT_FALSE(presentAtEnd);
    EXPECT_EQ(engine.Find("victim"), nullptr);
}

TEST_F(EngineTest, DestroyTakesChildrenAndRunsOnDestroy) {
    auto& parent = engine.CreateObject("parent");
    auto& child = MakeProbe("child", &parent);
    bool childDestroyed = false;
    child.onDestroy = [&] { childDestroyed = true; };
    Ref<Probe> childRef(child);
    engine.Destroy(&parent);
    // Destroy has only noted the request; the child goes together with its parent when the frame
    // removes them.
    EXPECT_TRUE(childRef);
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(childDestroyed);
}

TEST_F(EngineTest, DestroyWithDelayTakesEffectInTheFirstFrameDue) {
    Ref<GameObject> obj(engine.CreateObject("later"));
    engine.Destroy(obj.get(), 0.5f);
    // 29 frames make about 0.483 s, just short of the delay; the 30th reaches 0.5 s.
    Frames(29);
    EXPECT_TRUE(obj);
    Frames(1);
    EXPECT_FALSE(obj) << "gone at 0.5 s";
}

TEST_F(EngineTest, DestroyAskedDuringEndOfFrameTakesEffectBeforeTheNextFrame) {
    struct Killer : Component {
        Ref<GameObject> target;
        Routine Kill() {
            co_await WaitForEndOfFrame{};
            // This request comes after the frame has already removed what Update destroyed, so it
            // depends on a further removal before the frame returns.
            engine().Destroy(target.get());
        }
    };
    auto& killer = engine.CreateObject("k").AddComponent<Killer>();
    killer.target = Ref<GameObject>(engine.CreateObject("t"));
    killer.StartRoutine(killer.Kill());
    Frames(1);
    EXPECT_FALSE(killer.target);
}

TEST_F(EngineTest, ObjectCreatedInAFixedStepStartsBeforeThatFramesInput) {
    Journal log;
    auto& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // Covers 1080 by 1920 around (540, 960), so a box at its middle lies under the tap below.
    canvas.transform().PlaceAt({0.5f, 0.5f}, {1080, 1920}, {540, 960});
    struct Tappable : Component, IPointerClickHandler {
        Journal* log;
        void Start() override { (*log)("start"); }
        void OnPointerClick(PointerEventData&) override { (*log)("tap"); }
    };
    auto& spawner = MakeProbe("spawner");
    Frames(1);
    spawner.onFixed = [&] {
        spawner.onFixed = nullptr;
        auto& obj = engine.CreateObject("spawned", &canvas);
        obj.transform().PlaceAt({0.5f, 0.5f}, {200, 200});
        obj.AddComponent<Image>();
        // Start and the tap both write through this pointer, so it must be set before either runs;
        // AddComponent does not call Start itself.
        obj.AddComponent<Tappable>().log = &log;
        log("created");
    };
    // Queued while the target does not exist yet. The frame runs its fixed steps, then the waiting
    // Starts, then the input, so the tap finds an object that has started.
    engine.input().Press({540, 960});
    engine.input().Release({540, 960});
    Frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"created", "start", "tap"}));
}

TEST_F(EngineTest, InstantiateAwakesAtOnceAndStartsBeforeTheFirstFrame) {
    Journal log;
    Prefab prefab("thing", [&](Engine& e) -> GameObject& {
        auto& root = e.CreateObject("thing");
        auto& child = e.CreateObject("child", &root);
        auto& p = child.AddComponent<Probe>();
        // Awake waits until the builder has returned the finished tree, so the child already sees
        // its parent and the hook set after AddComponent is used.
        p.onAwake = [&log, &p] {
            log(p.gameObject().parent() ? "awake with parent" : "awake without parent");
        };
        p.onStart = [&] { log("start"); };
        p.onUpdate = [&] { log("update"); };
        return root;
    });
    auto& obj = engine.Instantiate(prefab, {10, 20, 0});
    // Instantiate has run the Awake by the time it returns, while Start waits for the next frame
    // and comes before that frame's Update.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"awake with parent"}));
    EXPECT_EQ(obj.transform().position(), (Vec3{10, 20, 0}));
    Frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"awake with parent", "start", "update"}));
}

TEST_F(EngineTest, UpdateSkipsInactiveObjects) {
    int updates = 0;
    auto& parent = engine.CreateObject("parent");
    auto& p = MakeProbe("child", &parent);
    p.onUpdate = [&] { ++updates; };
    Frames(1);
    // The child itself stays switched on; its parent alone keeps it from updating. The two frames
    // missed are not made up: the count goes from 1 to 2, not to 4.
    parent.SetActive(false);
    Frames(2);
    EXPECT_EQ(updates, 1);
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(updates, 2);
}

TEST_F(EngineTest, FixedStepsFollowTheClock) {
    int steps = 0;
    auto& p = MakeProbe("p");
    p.onFixed = [&] { ++steps; };
    Frames(1);  // start; the fixed steps of this frame ran before Start
    // Drops the steps of the starting frame, so that just the 60 frames below count. They hold 50
    // steps, so some frames have none.
    steps = 0;
    for (int i = 0; i < 60; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(steps, 50) << "one second holds 50 fixed steps of 0.02 s";
}

TEST_F(EngineTest, ALongGapPlaysAsAThirdOfASecondWhileItsRealTimeIsKept) {
    engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, kFrame);
    EXPECT_DOUBLE_EQ(engine.time().realDeltaTime, kFrame);
    // With one argument the real time is the frame's own length; the time played is cut to 1/3 s,
    // the real time is not.
    engine.Frame(600);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 1.0f / 3) << "the game plays 1/3 s";
    EXPECT_DOUBLE_EQ(engine.time().realDeltaTime, 600) << "but 600 s really passed";
    engine.Frame(1.0f / 3, 595.0 + 1.0 / 3);  // a catch-up step carrying what it does not play
    EXPECT_DOUBLE_EQ(engine.time().realDeltaTime, 595.0 + 1.0 / 3);
    engine.Frame(kFrame, 0);  // never less than the frame itself
    EXPECT_DOUBLE_EQ(engine.time().realDeltaTime, kFrame);
}

TEST_F(EngineTest, LoadSceneReplacesTheSceneAfterTheFrameAndKeepsSurvivors) {
    int builds = 0;
    engine.RegisterScene("A", [&](Engine& e) {
        ++builds;
        e.CreateObject("inA");
        auto& keeper = e.CreateObject("keeper");
        // Find sees survivors of earlier loads too, so building A again would not keep a second
        // object.
        if (!e.Find("kept")) {
            keeper.name = "kept";
            e.DontDestroyOnLoad(keeper);
        }
    });
    engine.RegisterScene("B", [&](Engine& e) { e.CreateObject("inB"); });
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    // Refs, since the load of B destroys part of these objects and a plain pointer could not be
    // asked whether its object still exists.
    Ref<GameObject> kept(engine.Find("kept"));
    Ref<GameObject> inA(engine.Find("inA"));
    auto& probe = MakeProbe("loader");
    Frames(1);
    probe.onUpdate = [&] {
        probe.onUpdate = nullptr;
        // This is a request, unlike LoadSceneNow: the probe belongs to the scene being replaced
        // and is still running its Update here.
        engine.LoadScene("B");
        EXPECT_EQ(engine.sceneName(), "A") << "the load waits for the end of the frame";
    };
    Frames(1);
    EXPECT_EQ(engine.sceneName(), "B");
    EXPECT_FALSE(inA);
    EXPECT_TRUE(kept);
    EXPECT_NE(engine.Find("inB"), nullptr);
    engine.LoadScene("Missing");
    Frames(1);
    EXPECT_EQ(engine.sceneName(), "B") << "an unknown scene changes nothing";
}

TEST_F(EngineTest, RefComparesByObjectAndReadsAbsentOnceGone) {
    auto& a = engine.CreateObject("a");
    // A Ref can be made from a reference, from a pointer or from nothing; the first two name the
    // same object and compare equal.
    Ref<GameObject> r1(a), r2(&a), none;
    EXPECT_EQ(r1, r2);
    EXPECT_FALSE(none);
    engine.Destroy(&a);
    Frames(1);
    // A handle whose object is gone equals one that was never set.
    EXPECT_EQ(r1, none) << "absent handles are all equal";
    EXPECT_EQ(r1.get(), nullptr);
}

TEST_F(EngineTest, ApplicationPauseReachesComponentsAndSavesTheStore) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    auto& p = engine.CreateObject("p").AddComponent<Pausable>();
    // Leaves the store with something to save, so that Dirty() reading false at the end means it
    // was written.
    engine.prefs().SetInt("k", 1);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(p.seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.prefs().Dirty());
}

TEST_F(EngineTest, PostedWorkAndTimersRunOnTheMainThreadInTheInputStep) {
    Journal log;
    engine.Post([&] { log("posted"); });
    // Three frames of 1/60 s make 0.05 s, so the timer runs in the third frame, two after the
    // posted work.
    engine.Schedule(0.05f, [&] { log("timer"); });
    EXPECT_TRUE(log.lines.empty());
    Frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"posted"}));
    Frames(2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"posted", "timer"}));
    // Both ran once and are not kept: nothing is left waiting.
    EXPECT_FALSE(engine.HasPendingWork());
}

}  // namespace
