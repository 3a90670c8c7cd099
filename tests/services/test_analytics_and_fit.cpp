// Analytics start-up with the device as user, and the fitting of the interface and the bottom
// strip to the screen's shape.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/service_error.h"
#include "platform/system_services.h"
#include "platform/widgets.h"
#include "services/analytics_manager.h"
#include "services/bad_size.h"
#include "services/canvas_fit.h"

using namespace engine;
using Velmora::Plus::AnalyticsManager;
using Velmora::Plus::BADSize;
using Velmora::Plus::CanvasFit;

namespace {

// Runs two groups of services inside a headless engine, each time by registering a small
// GameScene, loading it and stepping frames. In the first group the analytics manager asks a fake
// service for its dependency status, gets the answer through the engine's posted work, and then
// sets the service up with the identifier read from a fake device. In the second, a screen size is
// set before the scene is built, and the canvas weight or the strip's rectangle is read back after
// a frame. The fakes record what they are asked, so order and number of calls can be compared.
constexpr float kFrame = 1.0f / 60.0f;

// Answers the dependency check a frame later, as a service that checks in the background.
struct RecordingAnalytics final : AnalyticsService {
    // Has to be set before the dependency check, which posts its answer through it.
    Engine* engine = nullptr;
    DependencyStatus status = DependencyStatus::Available;
    // Kept in call order, so a comparison with a list checks the sequence as well as the contents.
    std::vector<std::string> calls;
    std::string Name() const override { return "Insight"; }
    AsyncOperation<DependencyStatus> CheckAndFixDependencies() override {
        AsyncOperation<DependencyStatus> op;
        // The status is copied when the check is made, so changing the field later does not alter
        // an answer under way. The captured op completes the operation already handed to the
        // caller.
        engine->Post([op, s = status] { op.Complete(0, s); });
        return op;
    }
    void SetAnalyticsCollectionEnabled(bool on) override {
        calls.push_back(on ? "collect on" : "collect off");
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        calls.push_back("property " + std::string(name) + "=" + std::string(value));
    }
    void SetUserId(std::string_view id) override { calls.push_back("user " + std::string(id)); }
    // Events are left out of the record, so the expected lists hold set-up calls only.
    void LogEvent(std::string_view, std::string_view, double) override {}
};

struct Device final : SystemServices {
    // How many of the next reads throw; after that the identifier is returned.
    int failuresLeft = 0;
    int reads = 0;
    std::string DeviceLanguage() const override { return "English"; }
    std::string DeviceUniqueIdentifier() override {
        // Counted before the throw, so failed reads are included.
        ++reads;
        if (failuresLeft > 0) {
            --failuresLeft;
            throw ServiceError("identifier not ready");
        }
        return "dev-5f3a";
    }
    bool OpenURL(const std::string&) override { return true; }
    bool SetClipboardText(const std::string&) override { return false; }
};

class StartUpTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    Engine engine{backend};
    RecordingAnalytics analytics;
    Device device;
    LogCapture log;

    // Both fakes are in place before StartAnalytics loads the scene, because the manager looks for
    // them while it starts.
    void SetUp() override {
        analytics.engine = &engine;
        engine.services().analytics = &analytics;
        engine.services().system = &device;
    }
    AnalyticsManager& StartAnalytics() {
        AnalyticsManager* manager = nullptr;
        // Registered again on each call, so the builder fills in the manager of this call and not
        // that of an earlier one.
        engine.RegisterScene("GameScene", [&](Engine& e) {
            manager = &e.CreateObject("Analytics").AddComponent<AnalyticsManager>();
        });
        engine.LoadSceneNow("GameScene");
        // The answer arrives through posted work, so the manager is not ready right after loading;
        // three frames leave room for the answer and the set-up.
        for (int i = 0; i < 3; ++i)
            engine.Frame(kFrame);
        return *manager;
    }
};

TEST_F(StartUpTest, AvailableServiceIsSetUpWithTheDeviceAsUser) {
    device.failuresLeft = 1;  // the first read fails; the second is used
    AnalyticsManager& manager = StartAnalytics();
    EXPECT_TRUE(manager.initialized());
    EXPECT_EQ(manager.dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(analytics.calls,
              (std::vector<std::string>{"collect on", "property sign_up_method=Google",
                                        "user dev-5f3a"}));
    // One read that threw and one that gave the identifier: a single retry.
    EXPECT_EQ(device.reads, 2);
}

TEST_F(StartUpTest, DependencyProblemLeavesTheServiceUnsetWithOneErrorLine) {
    // One engine serves all three statuses. The recorded calls and the log are emptied in each
    // pass so that the counts below belong to that status alone.
    for (DependencyStatus status :
         {DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableUpdaterequired,
          DependencyStatus::UnavailableOther}) {
        analytics.status = status;
        analytics.calls.clear();
        log.Clear();
        AnalyticsManager& manager = StartAnalytics();
        std::string name(DependencyStatusName(status));
        EXPECT_FALSE(manager.initialized()) << name;
        EXPECT_EQ(manager.dependencyStatus, status) << name;
        EXPECT_TRUE(analytics.calls.empty()) << name << ": no user id, no collection";
        EXPECT_EQ(log.Count(LogLevel::Error, "Could not resolve all Insight dependencies: " + name),
                  1)
            << name;
    }
}

TEST_F(StartUpTest, DeviceIdentifierThatFailsTwiceLeavesTheServiceUnset) {
    // Two failures use up the first read and its retry. The logged line carries the text of the
    // exception, which therefore did not escape the manager.
    device.failuresLeft = 2;
    AnalyticsManager& manager = StartAnalytics();
    EXPECT_FALSE(manager.initialized());
    EXPECT_TRUE(log.Contains("Could not set up Insight: identifier not ready"));
}

// --- fitting

struct Screen {
    int width, height;
};

class FitTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    Engine engine{backend};

    void Load(Screen screen, const std::function<void(Engine&)>& build) {
        // The size comes first, because CanvasFit makes its choice when the scene starts.
        backend.SetScreenSize(screen.width, screen.height);
        engine.RegisterScene("GameScene", build);
        engine.LoadSceneNow("GameScene");
        engine.Frame(kFrame);
    }
};

TEST_F(FitTest, CanvasScalesByHeightOnlyOnScreensWiderThanTheDesign) {
    struct Case {
        Screen screen;
        float weight;
    };
    // The design is 1080 / 1920 = 0.5625 wide for its height. 1536 / 2048 = 0.75 is wider and
    // gives weight 1; 1080 / 2340 = 0.46 gives 0, and so does the design's own shape, which puts
    // the boundary on the width side.
    for (Case c : {Case{{1080, 2340}, 0}, Case{{1536, 2048}, 1}, Case{{1080, 1920}, 0}}) {
        CanvasScaler* scaler = nullptr;
        Load(c.screen, [&](Engine& e) {
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            scaler = &canvas.AddComponent<CanvasScaler>();
            scaler->referenceResolution = {1080, 1920};
            scaler->SetMatchWidthOrHeight(0.5f);  // neither answer, so both must be set
            canvas.AddComponent<CanvasFit>();
        });
        EXPECT_EQ(scaler->matchWidthOrHeight(), c.weight)
            << c.screen.width << " x " << c.screen.height;
    }
}

TEST_F(FitTest, CanvasChoiceIsMadeOnceAtStart) {
    CanvasScaler* scaler = nullptr;
    Load({1536, 2048}, [&](Engine& e) {
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        scaler = &canvas.AddComponent<CanvasScaler>();
        canvas.AddComponent<CanvasFit>();
    });
    // This shape would give weight 0 if the choice were made again; the 1 below is still the
    // answer for 1536 x 2048.
    backend.SetScreenSize(1080, 2340);
    engine.Frame(kFrame);
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1);
}

TEST_F(FitTest, StripFollowsTheShapeOfTallScreensOnly) {
    struct Case {
        Screen screen;
        Vec2 size;
    };
    const Vec2 kept{640, 90};
    // The limit lies at height / width = 1.65. 1782 / 1080 is exactly 1.65 and keeps the size,
    // while 1783 / 1080 is just above it and follows the screen. The strip's height goes with the
    // screen's width: 1080 gives 111 at both 2340 and 1783.
    const Case cases[] = {
        {{1080, 2340}, {1080, 111}}, {{720, 1280}, {720, 75}}, {{1080, 1782}, kept},
        {{1080, 1783}, {1080, 111}}, {{2048, 2732}, kept},
    };
    for (const Case& c : cases) {
        RectTransform* strip = nullptr;
        Load(c.screen, [&](Engine& e) {
            GameObject& obj = e.CreateObject("BannerStrip");
            // The offset and the central pivot differ from the expected values, so the checks show
            // that both are set even where the size is kept.
            obj.transform().PlaceAt({0.5f, 0}, kept, {30, 40});
            obj.transform().pivot = {0.5f, 0.5f};
            strip = &obj.transform();
            obj.AddComponent<BADSize>();
        });
        std::string name = std::to_string(c.screen.width) + " x " + std::to_string(c.screen.height);
        EXPECT_EQ(strip->sizeDelta, c.size) << name;
        EXPECT_EQ(strip->pivot, (Vec2{0.5f, 0})) << name;
        EXPECT_EQ(strip->anchoredPosition, (Vec2{0, 0})) << name;
    }
}

TEST_F(FitTest, StripIsSizedAgainEveryFrame) {
    RectTransform* strip = nullptr;
    Load({1080, 2340}, [&](Engine& e) {
        strip = &e.CreateObject("BannerStrip").transform();
        strip->gameObject().AddComponent<BADSize>();
    });
    // A size written from outside lasts only until the next frame. The later change of screen is
    // likewise picked up without loading the scene again.
    strip->sizeDelta = {1, 1};
    engine.Frame(kFrame);
    EXPECT_EQ(strip->sizeDelta, (Vec2{1080, 111}));
    backend.SetScreenSize(720, 1280);
    engine.Frame(kFrame);
    EXPECT_EQ(strip->sizeDelta, (Vec2{720, 75}));
}

}  // namespace
