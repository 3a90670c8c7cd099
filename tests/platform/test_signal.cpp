// Typed signals and the engine's events: order, connections that end, handlers that change the
// list while it is being called, subscribers that are removed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/signal.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(Signal, CallsHandlersInTheOrderTheyConnectedWithTheArguments) {
    Signal<int, const std::string&> signal;
    std::vector<std::string> heard;
    Connection a = signal.Connect(
        [&](int n, const std::string& s) { heard.push_back("a" + std::to_string(n) + s); });
    Connection b = signal.Connect(
        [&](int n, const std::string& s) { heard.push_back("b" + std::to_string(n) + s); });
    EXPECT_EQ(signal.Emit(7, "x"), 2u);
    EXPECT_EQ(heard, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(Signal, AConnectionEndsWhenDisconnectedMovedOrDestroyed) {
    Signal<> signal;
    int a = 0, b = 0, c = 0;
    Connection first = signal.Connect([&] { ++a; });
    std::optional<Connection> second(signal.Connect([&] { ++b; }));
    Connection third = signal.Connect([&] { ++c; });
    first.Disconnect();
    EXPECT_FALSE(first.connected());
    second.reset();
    Connection moved = std::move(third);
    EXPECT_FALSE(third.connected());  // NOLINT(bugprone-use-after-move): it is left empty
    EXPECT_TRUE(moved.connected());
    EXPECT_EQ(signal.Emit(), 1u);
    EXPECT_EQ(signal.size(), 1u);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(c, 1);
    moved = Connection();  // assigning over a connection ends it
    EXPECT_TRUE(signal.empty());
    EXPECT_EQ(signal.Emit(), 0u);
}

TEST(Signal, AConnectionThatOutlivesItsSignalIsHarmless) {
    Connection kept;
    {
        Signal<> signal;
        kept = signal.Connect([] {});
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_FALSE(kept.connected());
    kept.Disconnect();
}

// What each handler does to the list while it is being called, and who hears the emit.
struct DuringEmitCase {
    const char* name;
    // 0: disconnects itself; 1: disconnects the next one; 2: connects a new one;
    // 3: destroys the signal.
    int action;
    std::vector<std::string> firstEmit;
    std::vector<std::string> secondEmit;
};

class SignalDuringEmit : public ::testing::TestWithParam<DuringEmitCase> {};

TEST_P(SignalDuringEmit, ChangesTakeEffectWithoutSkippingOrRepeatingAnyone) {
    const DuringEmitCase& c = GetParam();
    auto signal = std::make_unique<Signal<>>();
    std::vector<std::string> heard;
    Connection a, b, later;
    a = signal->Connect([&] {
        heard.push_back("a");
        switch (c.action) {
            case 0:
                a.Disconnect();
                break;
            case 1:
                b.Disconnect();
                break;
            case 2:
                if (!later.connected())
                    later = signal->Connect([&] { heard.push_back("new"); });
                break;
            case 3:
                signal.reset();
                break;
        }
    });
    b = signal->Connect([&] { heard.push_back("b"); });
    signal->Emit();
    EXPECT_EQ(heard, c.firstEmit);
    heard.clear();
    if (signal)
        signal->Emit();
    EXPECT_EQ(heard, c.secondEmit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignalDuringEmit,
    ::testing::Values(DuringEmitCase{"DisconnectsItself", 0, {"a", "b"}, {"b"}},
                      DuringEmitCase{"DisconnectsTheNext", 1, {"a"}, {"a"}},
                      // The new handler first hears the next emit.
                      DuringEmitCase{"ConnectsANewOne", 2, {"a", "b"}, {"a", "b", "new"}},
                      // The handlers of a signal gone during its emit still run to the end.
                      DuringEmitCase{"DestroysTheSignal", 3, {"a", "b"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Signal, AHandlerMayEmitAgainAndTheInnerEmitRunsAtOnce) {
    Signal<int> signal;
    std::vector<int> heard;
    Connection a = signal.Connect([&](int n) {
        heard.push_back(n);
        if (n == 1)
            signal.Emit(2);
    });
    Connection b = signal.Connect([&](int n) { heard.push_back(10 * n); });
    signal.Emit(1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 20, 10}));
}

// The engine's events, heard by components.
struct Scored {
    int score;
};
struct Other {};

class Listener : public Component {
  public:
    std::vector<int>* heard = nullptr;
    int mark = 0;
    void Awake() override {
        Subscribe<Scored>([this](const Scored& e) { heard->push_back(mark * 1000 + e.score); });
    }
};

class EngineEvents : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    Engine engine{backend};
    std::vector<int> heard;

    Listener& MakeListener(int mark, std::string name = "L") {
        auto& listener = engine.CreateObject(std::move(name)).AddComponent<Listener>();
        listener.heard = &heard;
        listener.mark = mark;
        return listener;
    }
};

TEST_F(EngineEvents, EmitReachesTheSubscribersOfItsTypeOnly) {
    MakeListener(1);
    MakeListener(2);
    EXPECT_EQ(Emit(Scored{5}), 2u);
    EXPECT_EQ(Emit(Other{}), 0u);
    EXPECT_EQ(heard, (std::vector<int>{1005, 2005}));
}

TEST_F(EngineEvents, ARemovedSubscriberHearsUntilItsRemovalAndNeverAfter) {
    Listener& gone = MakeListener(1);
    MakeListener(2);
    Destroy(gone.gameObject());
    Emit(Scored{1});  // marked, not yet removed: still there, as every handle says
    engine.Frame(kFrame);
    Emit(Scored{2});
    EXPECT_EQ(heard, (std::vector<int>{1001, 2001, 2002}));
}

TEST_F(EngineEvents, ASceneLoadEndsTheOldScenesSubscriptionsAndKeepsTheSurvivors) {
    engine.RegisterScene("A", [this](Engine& e) {
        MakeListener(1);
        e.DontDestroyOnLoad(MakeListener(9, "Kept").gameObject());
    });
    engine.RegisterScene("B", [this](Engine&) { MakeListener(2); });
    ASSERT_TRUE(engine.LoadSceneNow("A"));
    Emit(Scored{1});
    ASSERT_TRUE(engine.LoadSceneNow("B"));
    Emit(Scored{2});
    EXPECT_EQ(heard, (std::vector<int>{1001, 9001, 9002, 2002}));
}

TEST(EngineEventsLife, TwoEnginesKeepTheirOwnSignalsAndASubscriberMayOutliveNone) {
    HeadlessBackend backend;
    std::vector<int> heard;
    {
        Engine first(backend);
        auto& listener = first.CreateObject("L").AddComponent<Listener>();
        listener.heard = &heard;
        listener.mark = 1;
        {
            Engine second(backend);  // now the current one
            EXPECT_EQ(Emit(Scored{3}), 0u);
        }
        EXPECT_EQ(Emit(Scored{4}), 1u);
    }
    EXPECT_EQ(heard, (std::vector<int>{1004}));
}

// Emits as it goes: what the old scene's objects (or, at the engine's end, every object) send
// from OnDestroy reaches the listeners still there and none already removed.
class Farewell : public Component {
  public:
    int score = 0;
    void OnDestroy() override { Emit(Scored{score}); }
};

TEST(EngineEventsLife, WhatOnDestroySendsAtASceneLoadOrTheEnginesEndReachesOnlyTheLiving) {
    HeadlessBackend backend;
    std::vector<int> heard;
    auto listen = [&heard](Engine& e, const char* name, int mark) -> GameObject& {
        GameObject& obj = e.CreateObject(name);
        auto& listener = obj.AddComponent<Listener>();
        listener.heard = &heard;
        listener.mark = mark;
        return obj;
    };
    {
        Engine engine(backend);
        engine.RegisterScene("A", [&](Engine& e) {
            listen(e, "First", 1);  // removed before the farewell below is sent
            e.CreateObject("Leaving").AddComponent<Farewell>().score = 1;
            GameObject& same = listen(e, "Second", 2);  // removed after it
            same.AddComponent<Farewell>().score = 2;    // heard by its own object's listener
            e.DontDestroyOnLoad(listen(e, "Kept", 9));
        });
        engine.RegisterScene("B", [](Engine& e) {
            e.CreateObject("LeavingAtTheEnd").AddComponent<Farewell>().score = 3;
        });
        ASSERT_TRUE(engine.LoadSceneNow("A"));
        ASSERT_TRUE(engine.LoadSceneNow("B"));
        EXPECT_EQ(heard, (std::vector<int>{2001, 9001, 2002, 9002}));
        heard.clear();
    }
    EXPECT_EQ(heard, (std::vector<int>{9003}));
}

}  // namespace
