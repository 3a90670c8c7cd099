// The service kit in the game scene: analytics with the device as user, the canvas and the
// bottom strip fitted to the screen.
#include <gtest/gtest.h>

#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "services/analytics_manager.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using ServiceKit = GameFixture;

TEST_F(ServiceKit, AnalyticsStartsWithTheDeviceAsUser) {
    // Start-up need not be finished when the scene has loaded, so the manager gets 30 frames
    // first.
    Seconds(0.5);
    auto* manager = Object("Analytics").GetComponent<Plus::AnalyticsManager>();
    EXPECT_TRUE(manager->initialized());
    EXPECT_TRUE(analytics->collectionEnabled());
    EXPECT_EQ(analytics->userProperty(engine::kUserPropertySignUpMethod), "Google");
    EXPECT_FALSE(analytics->userId().empty());
    EXPECT_EQ(analytics->userId(), system->DeviceUniqueIdentifier());
}

TEST_F(ServiceKit, ADependencyProblemLeavesAnalyticsUnsetAndPlayGoesOn) {
    // SetUp builds a new analytics service, so the status has to be set from the hook, after the
    // service is made and before the scene's manager uses it.
    beforeLoad = [this](engine::Engine&) {
        analytics->options().dependencyStatus = engine::DependencyStatus::UnavailableMissing;
    };
    SetUp();
    Seconds(0.5);
    auto* manager = Object("Analytics").GetComponent<Plus::AnalyticsManager>();
    EXPECT_FALSE(manager->initialized());
    EXPECT_EQ(
        Errors("Could not resolve all " + analytics->Name() + " dependencies: UnavailableMissing"),
        1);
    EXPECT_TRUE(analytics->userId().empty());
    // Click reports a failure if the control is missing, covered or off the screen, so this line
    // is itself a check.
    Click("trash");  // the game goes on
}

TEST_F(ServiceKit, TheCanvasAndTheBottomStripFitTheScreen) {
    struct Case {
        int width, height;
        float weight;
        engine::Vec2 strip;
    };
    // The ratios of width to height are about 0.46, 0.75 and 0.56. The two narrow screens expect
    // weight 0 and a strip across the full 1080, while the 0.75 screen expects weight 1 and a
    // strip of no size.
    for (Case c : {Case{1080, 2340, 0, {1080, 111}}, Case{1536, 2048, 1, {0, 0}},
                   Case{1080, 1920, 0, {1080, 112}}}) {
        // The size must be set before SetUp, because the scene is fitted as it loads; the
        // framework's own SetUp ran with the previous size.
        backend.SetScreenSize(c.width, c.height);
        SetUp();
        Frames(1);
        std::string name = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(Object("Canvas").GetComponent<engine::CanvasScaler>()->matchWidthOrHeight(),
                  c.weight)
            << name;
        EXPECT_EQ(Object("BottomStrip").transform().sizeDelta, c.strip) << name;
    }
}

}  // namespace
}  // namespace Velmora::Tessaly
