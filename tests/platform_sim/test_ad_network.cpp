// The local ad network: load latency and fill on the engine clock, and the video card over the
// game, driven through real pointer input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/sim/ad_card.h"
#include "platform/sim/ad_network.h"
#include "platform/widgets.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AdNetworkTest : public ::testing::Test {
  protected:
    // The network works on this engine's clock and queue, so the engine has to be declared before
    // it.
    HeadlessBackend backend;
    Engine engine{backend};
    LocalAdNetwork network{engine, Options("app-test")};

    // A fill rate of 1 is the default here, so loads succeed unless a test changes the rate, the
    // fill setting or the unit.
    static AdNetworkOptions Options(std::string app, float fillRate = 1) {
        AdNetworkOptions o;
        o.applicationId = std::move(app);
        o.fillRate = fillRate;
        return o;
    }
    std::vector<std::string> events;

    // Each callback adds one word to the shared list, with the reason after it for failures. Tests
    // can then compare the whole order of events, including the ones that must not happen.
    std::shared_ptr<RewardedAd> Ad(const std::string& unit = "unit-a") {
        auto ad = network.CreateRewardedAd(unit);
        ad->onAdLoaded = [this] { events.push_back("loaded"); };
        ad->onAdFailedToLoad = [this](const std::string& e) { events.push_back("failed " + e); };
        ad->onAdOpening = [this] { events.push_back("opening"); };
        ad->onAdFailedToShow = [this](const std::string& e) { events.push_back("noshow " + e); };
        ad->onUserEarnedReward = [this](const Reward&) { events.push_back("reward"); };
        ad->onAdClosed = [this] { events.push_back("closed"); };
        return ad;
    }
    void Run(float seconds) {
        // The quotient is rounded because float division can land just below a whole number: 1.05
        // s must give 63 frames, not 62.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            engine.Frame(kFrame);
    }
    std::shared_ptr<RewardedAd> Loaded() {
        auto ad = Ad();
        ad->LoadAd();
        // 1.1 s is 66 frames, enough for the load to finish. The "loaded" event is then cleared,
        // so tests start with an empty list.
        Run(1.1f);
        events.clear();
        return ad;
    }
    // A tap on the centre of the object, through the event system.
    void Tap(const GameObject& obj) {
        // The position is that of the pivot, so it is the centre only for an object whose pivot is
        // (0.5, 0.5).
        Vec2 at = obj.transform().position().xy();
        engine.input().Press(at);
        engine.input().Release(at);
        engine.Frame(kFrame);
    }
    // The card is looked up by name on each call, and null means that no card is up. A pointer
    // kept from before would not notice the closing.
    GameObject* Card() { return engine.Find(AdCard::kCardName); }
    GameObject& Control(std::string_view name) {
        GameObject* obj = engine.Find(name);
        EXPECT_NE(obj, nullptr) << name;
        return *obj;
    }
};

TEST_F(AdNetworkTest, InitialisationCompletesThroughTheMainThreadQueue) {
    bool done = false;
    network.Initialize([&] { done = true; });
    EXPECT_FALSE(done);
    engine.Frame(kFrame);
    EXPECT_TRUE(done);
    EXPECT_TRUE(network.initialized());
    // Unlike Initialize, the mediation calls take effect at once, with no frame in between.
    network.InitializeMediation();
    network.SetMediationConsent(true);
    EXPECT_TRUE(network.mediationInitialized());
    EXPECT_TRUE(network.mediationConsent());
}

TEST_F(AdNetworkTest, LoadFinishesAfterItsLatencyOnTheEngineClock) {
    auto ad = Ad();
    ad->LoadAd();
    // The two runs bracket the latency: nothing after 57 frames (0.95 s), loaded after 63 (1.05
    // s).
    Run(0.95f);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(events.empty());
    Run(0.1f);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

TEST_F(AdNetworkTest, FillSettingDecidesHowLoadsEnd) {
    struct Case {
        AdFill fill;
        std::string unit;
        std::vector<std::string> events;
        AdState state;
    };
    // Never leaves the ad in Loading without any event, which a game has to be able to sit
    // through. An empty unit id fails even when the setting is Fill.
    const Case cases[] = {
        {AdFill::Fill, "unit-a", {"loaded"}, AdState::Loaded},
        {AdFill::Fail, "unit-a", {"failed No fill"}, AdState::Failed},
        {AdFill::Never, "unit-a", {}, AdState::Loading},
        {AdFill::Fill, "", {"failed Invalid ad unit id"}, AdState::Failed},
    };
    for (const Case& c : cases) {
        events.clear();
        network.SetFill(c.fill);
        auto ad = Ad(c.unit);
        ad->LoadAd();
        // Three seconds is far beyond the latency, so an empty list means no event at all and not
        // a late one.
        Run(3);
        EXPECT_EQ(events, c.events) << "fill " << static_cast<int>(c.fill) << " unit " << c.unit;
        EXPECT_EQ(static_cast<LocalRewardedAd&>(*ad).state(), c.state);
        EXPECT_EQ(ad->IsLoaded(), c.state == AdState::Loaded);
    }
}

TEST_F(AdNetworkTest, PartialFillRateFillsSomeLoadsAndIsRepeatable) {
    // The rate is changed after the network was built but before its first load, so it has to be
    // read when a load is decided.
    network.options().fillRate = 0.5f;
    auto fills = [this] {
        std::vector<bool> out;
        for (int i = 0; i < 40; ++i) {
            auto ad = Ad();
            ad->LoadAd();
            Run(1.05f);
            out.push_back(ad->IsLoaded());
        }
        return out;
    };
    auto first = fills();
    int filled = static_cast<int>(std::count(first.begin(), first.end(), true));
    // About 20 of 40 loads should fill. The wide limits only rule out a rate that is ignored in
    // either direction.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
    HeadlessBackend backend2;
    Engine engine2{backend2};
    // A new network on a new engine, given the same application id and rate, must repeat the
    // pattern load by load. The 63 frames below match Run(1.05f), so both networks are stepped
    // alike.
    LocalAdNetwork again{engine2, Options("app-test", 0.5f)};
    std::vector<bool> second;
    for (int i = 0; i < 40; ++i) {
        auto ad = again.CreateRewardedAd("unit-a");
        ad->LoadAd();
        for (int f = 0; f < 63; ++f)
            engine2.Frame(kFrame);
        second.push_back(ad->IsLoaded());
    }
    EXPECT_EQ(first, second);
}

TEST_F(AdNetworkTest, DroppedAdFinishesLoadingSilently) {
    auto ad = Ad();
    ad->LoadAd();
    // The test gives up its only pointer while the load is still pending, so the finishing load
    // must cope with an ad nobody holds.
    ad.reset();
    Run(2);
    EXPECT_TRUE(events.empty());
}

TEST_F(AdNetworkTest, WatchingToTheEndEarnsTheRewardThenClosesOnLeaving) {
    // The game underneath: a button the card must cover.
    GameObject& game = engine.CreateObject("GameCanvas");
    game.AddComponent<Canvas>();
    game.AddComponent<CanvasScaler>();
    GameObject& button = engine.CreateObject("GameButton", &game);
    button.transform().PlaceAt({0.85f, 0.93f}, {300, 300});
    button.AddComponent<Image>();
    int gameTaps = 0;
    button.AddComponent<Button>().AddListener([&] { ++gameTaps; });

    auto ad = Loaded();
    // Show uses up the ad and creates the card at once, while the callbacks come only with the
    // next frame.
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";
    ASSERT_NE(Card(), nullptr);
    EXPECT_GT(Card()->GetComponent<Canvas>()->sortingOrder, 1000);
    EXPECT_TRUE(events.empty()) << "events wait for the main-thread queue";
    engine.Frame(kFrame);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    // The remaining time is rounded up: 4.98 s after one frame shows as 5, and 0.08 s after 295
    // frames still shows as 1.
    EXPECT_EQ(Control(AdCard::kCountdownName).GetComponent<Text>()->text, "Reward in 5 s");
    EXPECT_FALSE(Control(AdCard::kCloseName).activeSelf());

    Run(4.9f);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    EXPECT_EQ(Control(AdCard::kCountdownName).GetComponent<Text>()->text, "Reward in 1 s");
    // Twelve more frames bring the total to about 5.12 s. The reward is given there, and the close
    // control takes the place of the skip control.
    Run(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward"}));
    EXPECT_FALSE(Control(AdCard::kSkipName).activeSelf());
    ASSERT_TRUE(Control(AdCard::kCloseName).activeSelf());

    Tap(Control(AdCard::kCloseName));
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward", "closed"}));
    EXPECT_EQ(gameTaps, 0) << "the card takes the taps while it is up";
    EXPECT_EQ(Card(), nullptr);
    EXPECT_FALSE(network.showing());
    EXPECT_EQ(static_cast<LocalRewardedAd&>(*ad).state(), AdState::Shown);
    // The same button counts a tap once the card is gone, which shows that the earlier zero came
    // from the card and not from a dead button.
    Tap(button);
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(AdNetworkTest, SkippingEarlyClosesWithoutReward) {
    auto ad = Loaded();
    ad->Show();
    Run(2);
    Tap(Control(AdCard::kSkipName));
    // With the 2 s before the skip this makes 8 s, so a countdown that outlived its card would
    // have added a reward.
    Run(6);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(AdNetworkTest, CountdownRunsOnUnscaledTime) {
    auto ad = Loaded();
    ad->Show();
    // The game's time stands still from here, so a countdown on scaled time would never reach the
    // reward.
    engine.SetTimeScale(0);
    Run(5.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward"}));
}

TEST_F(AdNetworkTest, EventsArriveAfterTheGameLetGoOfTheShownAd) {
    auto ad = Loaded();
    ad->Show();
    // The callbacks are stored in the ad, so they can arrive only if the ad is kept alive while
    // its card is up. A dropped ad that is still loading stays silent instead.
    ad.reset();  // the game refills its slot with a new ad while the video plays
    Run(5.1f);
    Tap(Control(AdCard::kCloseName));
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "reward", "closed"}));
}

TEST_F(AdNetworkTest, ShowingAnAdThatIsNotReadyFailsWithoutACard) {
    auto ad = Ad();
    ad->Show();
    engine.Frame(kFrame);
    EXPECT_EQ(events, std::vector<std::string>{"noshow Ad is not ready"});
    EXPECT_EQ(Card(), nullptr);

    auto first = Loaded();
    auto second = Loaded();
    first->Show();
    // One card is up at a time. The refusal leaves the second ad loaded, unlike a successful Show,
    // which uses it up.
    second->Show();
    engine.Frame(kFrame);
    // Only the last event is compared, because the first ad's "opening" is in the list as well.
    EXPECT_EQ(events.back(), "noshow Another ad is showing");
    EXPECT_TRUE(second->IsLoaded()) << "the refused ad can still be shown later";
}

TEST_F(AdNetworkTest, CardShownHookSeesEveryCard) {
    int cards = 0;
    network.onCardShown = [&](GameObject& card) {
        ++cards;
        EXPECT_EQ(card.name, AdCard::kCardName);
    };
    auto ad = Loaded();
    ad->Show();
    // No frame has run since Show, so the hook is called from inside it, when the card already has
    // its name.
    EXPECT_EQ(cards, 1);
}

}  // namespace
