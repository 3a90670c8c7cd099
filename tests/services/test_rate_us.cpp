// The rate prompt: every third restart, the store's in-app review first, the game's own panel
// after one went through or when it cannot start, and the never button.
#include <gtest/gtest.h>

#include "flow/game_over.h"
#include "platform/instance.h"
#include "platform/settings.h"
#include "platform/sim/review_card.h"
#include "services/rate_us_mangaer.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using Plus::RateUsMangaer;

class RatePrompt : public GameFixture {
  protected:
    // Starts over with stored prompt keys (missing when negative).
    void Start(int autoShow, int showRate, int inApp) {
        // The values are copied into the hook because it outlives this call. A key left out is not
        // the same as a stored 0: Stored gives -1 for the first.
        beforeLoad = [=](engine::Engine& e) {
            for (auto [key, value] : {std::pair{"AutoShowRate", autoShow},
                                      {"ShowRate", showRate},
                                      {"InAppRate", inApp}})
                if (value >= 0)
                    e.prefs().SetInt(key, value);
        };
        SetUp();
    }
    // A new game from the settings panel: a restart as the player makes one.
    void Restart() {
        Click("options");
        Click("settings-restart");
        // Checks made sooner could find the review request still under way or the panel still
        // moving.
        Seconds(0.5);  // the review request and the panel's motion
    }
    int Stored(const char* key) { return engine->prefs().GetInt(key, -1); }
    bool NeverShown() { return Object("NeverButton").activeInHierarchy(); }
};

TEST_F(RatePrompt, EveryThirdRestartPromptsThroughTheInAppReviewFirst) {
    Start(-1, -1, -1);
    // ShowRate counts restarts and goes back to 0 on the one that prompts: 1, 2, then 0 with the
    // first review request.
    struct Step {
        int showRate;
        int requests;
        bool card;
    } steps[] = {{1, 0, false}, {2, 0, false}, {0, 1, true}};
    for (const Step& s : steps) {
        Restart();
        EXPECT_EQ(Stored("ShowRate"), s.showRate);
        EXPECT_FALSE(engine->prefs().Dirty()) << "the counter is saved at once";
        EXPECT_EQ(review->requests(), s.requests);
        EXPECT_EQ(review->card() != nullptr, s.card);
    }
    EXPECT_EQ(Panels(), std::vector<std::string>{"review"});
    Click("review-star:4");
    Click("review-submit");
    // This stored 1 is what sends later prompts to the game's own panel instead of the store's
    // review.
    EXPECT_EQ(Stored("InAppRate"), 1);
    EXPECT_TRUE(log.Contains("open review over !"));
    Frames(1);
    EXPECT_TRUE(Panels().empty());

    // After a review went through, the sixth restart shows the game's own panel.
    Restart();
    Restart();
    EXPECT_TRUE(Panels().empty());
    Restart();
    EXPECT_EQ(review->requests(), 1) << "no second in-app review";
    EXPECT_EQ(Panels(), std::vector<std::string>{"rate"});
    EXPECT_TRUE(NeverShown());
}

TEST_F(RatePrompt, ClosingTheReviewCardCountsAsLaunchedAndAFailedLaunchStoresNothing) {
    struct Case {
        const char* leave;  // control on the card, or null when the launch fails
        int inApp;
    } cases[] = {{"review-close", 1}, {nullptr, 0}};
    for (const Case& c : cases) {
        // With ShowRate at 2 the very next restart prompts. InAppRate is missing, so the prompt
        // tries the in-app review.
        Start(-1, 2, -1);
        review->options().launchError = c.leave ? 0 : 4;
        Restart();
        if (c.leave)
            Click(c.leave);
        Frames(1);
        // An inApp of 0 in the table means that the key was never written, which Stored reports as
        // -1.
        EXPECT_EQ(Stored("InAppRate"), c.inApp == 0 ? -1 : c.inApp) << c.inApp;
        EXPECT_TRUE(Panels().empty()) << "a failed launch shows nothing";
    }
}

// A failed request differs from a failed launch: it stores InAppRate as 0 and opens the game's own
// panel at once. As 0 does not count as a review gone through, the next prompt asks the store
// again.
TEST_F(RatePrompt, AFailedRequestShowsTheOwnPanelAndTheNextPromptTriesAgain) {
    Start(-1, 2, -1);
    review->options().requestError = 5;
    Restart();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "requestFlowOperation:5"), 1);
    EXPECT_EQ(Stored("InAppRate"), 0);
    EXPECT_EQ(Panels(), std::vector<std::string>{"rate"});
    EXPECT_TRUE(NeverShown());
    Click("rate-later");
    Seconds(0.4);
    EXPECT_FALSE(NeverShown());

    review->options().requestError = 0;
    // The prompt put the counter back to 0, so it takes three restarts, 1, 2 and 0, to reach the
    // second request.
    Restart();
    Restart();
    Restart();
    EXPECT_EQ(review->requests(), 2);
    EXPECT_NE(review->card(), nullptr);
}

TEST_F(RatePrompt, TheNeverButtonAndTheStorePageStopThePromptsForGood) {
    struct Case {
        const char* control;
        bool opensStore;
    } cases[] = {{"never", false}, {"rate-store", true}};
    for (const Case& c : cases) {
        // InAppRate at 1 stands for a review already gone through, so the restart opens the game's
        // own panel, which holds both controls under test.
        Start(-1, 2, 1);
        Restart();
        ASSERT_TRUE(NeverShown()) << c.control;
        Click(c.control);
        // Either control stores this key, and with it set a restart neither counts nor prompts.
        EXPECT_EQ(Stored("AutoShowRate"), 1) << c.control;
        EXPECT_FALSE(engine->prefs().Dirty()) << c.control;
        const engine::Settings& s = engine::Settings::Game();
        // The list stays empty for the never button, which must open no page; the store control
        // opens one address, the link setting followed by the package name.
        std::vector<std::string> store;
        if (c.opensStore)
            store = {s.Get(engine::setting::kStorePageLink) +
                     s.Get(engine::setting::kAndroidPackage)};
        EXPECT_EQ(system->openedUrls(), store) << c.control;
        EXPECT_EQ(engine::Instance<RateUsMangaer>()->Link,
                  "market://details?id=com.velmora.tessaly");
        Seconds(0.4);
        EXPECT_TRUE(Panels().empty()) << c.control;
        // Four restarts are more than a whole cycle of three, so a counter still running would
        // have prompted again and stood at 1.
        for (int i = 0; i < 4; ++i)
            Restart();
        EXPECT_EQ(Stored("ShowRate"), 0) << "nothing is counted any more";
        EXPECT_TRUE(Panels().empty()) << c.control;
    }
}

// Reloading counts as a restart: the counter goes from 2 to 0 and a review is requested. The scene
// is replaced before the answer is used, so no card opens and InAppRate stays unwritten.
TEST_F(RatePrompt, TheReviewThatStartsOnAReloadEndsWithTheOldScene) {
    Start(-1, 2, -1);
    Click("options");
    Click("reload");
    Seconds(1);
    EXPECT_EQ(Stored("ShowRate"), 0);
    EXPECT_EQ(review->requests(), 1);
    EXPECT_EQ(review->card(), nullptr) << "the routine ended with its scene";
    EXPECT_EQ(Stored("InAppRate"), -1);
}

}  // namespace
}  // namespace Velmora::Tessaly
