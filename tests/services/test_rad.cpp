// Rewarded videos in the game scene: the six slots and the choice among them, the video card
// reached through the real trash and bomb controls, the rewards and their count.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sim_tags.h"
#include "pieces/extra_manager.h"
#include "platform/instance.h"
#include "platform/settings.h"
#include "platform/sim/ad_card.h"
#include "services/rad.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using Plus::AdHandle;
using Plus::RAD;
// Logged when a video is asked for and none is loaded. The tests count it to tell whether a tap
// reached the video controls.
constexpr const char* kNotReady = "Reward based video ad is not ready yet";

class RewardedAds : public GameFixture {
  protected:
    RAD& rad() { return *engine::Instance<RAD>(); }
    // The cast holds only for ads made by the simulated ad service, and the handle must not be
    // null because it is dereferenced here.
    engine::AdState State(const AdHandle& ad) {
        return static_cast<engine::LocalRewardedAd&>(*ad).state();
    }
    std::vector<engine::AdState> SlotStates() {
        std::vector<engine::AdState> out;
        for (AdHandle* slot : rad().Slots())
            out.push_back(*slot ? State(*slot) : engine::AdState::Created);
        return out;
    }
    // An ad of the network that has finished loading (or, with fill off, failed).
    AdHandle LoadedAd() {
        // The result depends on the fill set before the call. The wait runs just past the load
        // time, so each call also moves the game's clock on.
        AdHandle ad = ads->CreateRewardedAd("test-unit");
        ad->LoadAd();
        Seconds(ads->options().loadSeconds + 0.05);
        return ad;
    }
    // Waits out the video and leaves through the close control.
    void WatchToTheEnd() {
        ASSERT_TRUE(ads->showing());
        // The close control is used only after the full video length has run; leaving earlier goes
        // through ad-skip and earns nothing.
        Seconds(ads->options().videoSeconds + 0.1);
        Click("ad-close");
        Frames(1);
    }
    // Collects the names of the reward events in the order they were sent, and checks on the way
    // that each repeats its name as the parameter and carries the value 1.
    std::vector<std::string> AdsEvents() {
        std::vector<std::string> names;
        for (const auto& e : analytics->Events()) {
            if (e.name.starts_with("Ads")) {
                names.push_back(e.name);
                EXPECT_EQ(e.parameter, e.name);
                EXPECT_EQ(e.value, 1.0);
            }
        }
        return names;
    }
};

TEST_F(RewardedAds, StartLoadsSixSlotsFromTheThreeUnitsOfTheSettings) {
    const engine::Settings& settings = engine::Settings::Game();
    const std::string high = settings.Get(engine::setting::kAdUnitIdHigh);
    const std::string middle = settings.Get(engine::setting::kAdUnitIdMiddle);
    const std::string all = settings.Get(engine::setting::kAdUnitIdAll);
    // With an empty identifier the comparisons below could pass without proving which setting a
    // slot uses.
    ASSERT_FALSE(high.empty());
    // Slots come in the order H1, H2, M1, M2, A1, A2, two for each unit, so index 2 is M1 with the
    // middle unit.
    const std::string units[6] = {high, high, middle, middle, all, all};
    auto slots = rad().Slots();
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(*slots[i]) << RAD::kSlotNames[i];
        EXPECT_EQ((*slots[i])->adUnitId(), units[i]) << RAD::kSlotNames[i];
        EXPECT_EQ(State(*slots[i]), engine::AdState::Loading) << RAD::kSlotNames[i];
    }
    EXPECT_TRUE(ads->mediationInitialized());
    EXPECT_TRUE(ads->mediationConsent());
    EXPECT_EQ(rad().AdList.size(), 6u);

    // Long enough for all six loads to finish; the choice then falls on H1, at position 0.
    Seconds(1.1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "HandleRewardedAdLoaded event received"), 6);
    EXPECT_EQ(rad().AdToShow, rad().H1);
    EXPECT_EQ(rad().IDtoShow, 0);
    EXPECT_TRUE(ads->initialized());
}

TEST_F(RewardedAds, TheChoiceIsTheLoadedAdOfLowestPosition) {
    // The fill is changed before each group of loads, which gives ads that stay loading, ads that
    // load and one that fails. The slots are then filled by hand, so no load finishing later can
    // change the choice.
    ads->SetFill(engine::AdFill::Never);
    rad().RequestAds();  // six slots that never load
    ads->SetFill(engine::AdFill::Fill);
    AdHandle loadedA = LoadedAd(), loadedB = LoadedAd(), loadedC = LoadedAd();
    ads->SetFill(engine::AdFill::Fail);
    AdHandle failed = LoadedAd();
    ads->SetFill(engine::AdFill::Never);
    AdHandle loading = ads->CreateRewardedAd("test-unit");
    loading->LoadAd();

    // H1 still loading, H2 and M1 loaded: H2.
    rad().H1 = loading;
    rad().H2 = loadedA;
    rad().M1 = loadedB;
    // Assigning a slot does not change the choice by itself; SetAds goes through the slots again
    // and picks.
    rad().SetAds();
    EXPECT_EQ(rad().AdToShow, loadedA);
    EXPECT_EQ(rad().IDtoShow, 1);

    // Only A2 loaded, the rest empty, failed or loading: A2 at position 5.
    rad().H1 = nullptr;
    rad().H2 = failed;
    rad().M1 = loading;
    rad().M2 = nullptr;
    rad().A1 = loading;
    rad().A2 = loadedC;
    rad().SetAds();
    EXPECT_EQ(rad().AdToShow, loadedC);
    EXPECT_EQ(rad().IDtoShow, 5);
    // AdList follows the slot order even with gaps, so index 2 is M1 and index 3 the empty M2.
    // That is why IDtoShow can be read as a slot's position.
    EXPECT_EQ(rad().AdList[2], loading);
    EXPECT_EQ(rad().AdList[3], nullptr) << "empty slots keep their place in the list";

    // Nothing loaded: the choice stays as it was.
    rad().A2 = failed;
    // The chosen ad is kept although no slot holds it any more: AdToShow has its own handle, and
    // SetAds changes it only when it finds a loaded ad.
    rad().SetAds();
    EXPECT_EQ(rad().AdToShow, loadedC);
    EXPECT_EQ(rad().IDtoShow, 5);
}

TEST_F(RewardedAds, ASecondRequestReplacesEveryAdStillLoadingAndKeepsLoadedOnes) {
    std::vector<AdHandle> before;
    for (AdHandle* slot : rad().Slots())
        before.push_back(*slot);
    // No load has finished yet, so all six ads are replaced: 6 from the start and 6 from this call
    // make the 12 counted below.
    rad().RequestAds();
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(*rad().Slots()[i], before[i]) << RAD::kSlotNames[i];
    EXPECT_EQ(ads->adsCreated(), 12);

    Seconds(1.1);
    std::vector<AdHandle> loaded;
    for (AdHandle* slot : rad().Slots())
        loaded.push_back(*slot);
    // By now the six ads are loaded, and the same call must leave each slot's handle as it is.
    rad().RequestAds();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(*rad().Slots()[i], loaded[i]) << RAD::kSlotNames[i];
}

TEST_F(RewardedAds, NoAdReadyLogsOnceGrantsNothingAndStartsLoadingAllSix) {
    // The options must be changed before SetUp, which starts the game again with them; the ads of
    // the new start then never finish loading.
    adOptions.fill = engine::AdFill::Never;
    SetUp();
    FillTheTrash();
    int created = ads->adsCreated();
    Click("trash-video");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kNotReady), 1);
    EXPECT_EQ(ads->adsCreated(), created + 6);
    EXPECT_FALSE(ads->showing());
    // Longer than the five seconds of a video, so a reward granted late would show in the checks
    // that follow.
    Seconds(6);
    EXPECT_EQ(extra().trashNum, 10);
    EXPECT_TRUE(AdsEvents().empty());
    // The default of -1 tells a count that was never stored from a stored 0.
    EXPECT_EQ(engine->prefs().GetInt("Adstimes", -1), -1);
}

TEST_F(RewardedAds, AFullTrashShowsTheVideoCardAndAfterItTheMeterIsEmpty) {
    Seconds(1.1);
    FillTheTrash();
    Click("trash-video");
    // The mode tells which reward the video is for: 0 empties the trash, 1 gives the bomb.
    EXPECT_EQ(rad().mode, 0);
    Frames(1);
    std::vector<std::string> panels = Panels();
    EXPECT_NE(std::find(panels.begin(), panels.end(), "ad"), panels.end());
    EXPECT_EQ(extra().trashNum, 10) << "nothing is granted before the video ends";

    WatchToTheEnd();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "========HandleRewardBasedVideoRewarded========"),
              1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "HandleRewardedAdClosed event received"), 1);
    // The reward resets the number, the meter and the controls together: the trash picture and its
    // text come back and the video offer goes.
    EXPECT_EQ(extra().trashNum, 0);
    EXPECT_FLOAT_EQ(extra().trash->value(), 0);
    EXPECT_TRUE(extra().trashImg->activeSelf());
    EXPECT_TRUE(extra().deleteTxt->activeSelf());
    EXPECT_FALSE(extra().trashvideoImg->activeSelf());
    EXPECT_FALSE(ads->showing());

    // Two more uses, as after any empty trash.
    OfferSingle(PieceValue::levelTwo);
    Frames(1);
    Click("trash");
    // One use adds 5 and the trash is full at 10, so an emptied trash takes two pieces.
    EXPECT_EQ(extra().trashNum, 5);
}

TEST_F(RewardedAds, SkippingTheVideoGrantsNothingAndTheTapsStayOnTheCard) {
    Seconds(1.1);
    FillTheTrash();
    Click("trash-video");
    Frames(1);
    Seconds(2);
    Tap(Object("TrashButton"));  // under the card: the tap does not reach it
    // Had the tap reached the trash control, it would have asked for a second video while none was
    // ready and logged this line.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kNotReady), 0);
    Click("ad-skip");
    // The time runs past the video's full length, so a countdown still going after the skip would
    // grant the reward here.
    Seconds(6);
    EXPECT_EQ(extra().trashNum, 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "HandleRewardedAdClosed event received"), 1);
    EXPECT_TRUE(AdsEvents().empty());
}

TEST_F(RewardedAds, TheBombRewardMakesTheStockExactlyOne) {
    Seconds(1.1);
    Click("bomb-video");
    EXPECT_EQ(rad().mode, 1);
    WatchToTheEnd();
    EXPECT_EQ(extra().bombNum, 1);
    EXPECT_EQ(extra().bombNumTxt->text, "x1");
    EXPECT_EQ(extra().holder->childCount(), 1) << "a bomb waits in the holder";

    // With three in stock, a reward leaves one (set, not added).
    extra().bombNum = 3;
    // The number and the bombs on show are set separately, so both are brought to three before the
    // reward.
    extra().SetBomb(3);
    Seconds(1.1);  // the slots refilled after the last video have loaded
    rad().RewardBomb();
    WatchToTheEnd();
    EXPECT_EQ(extra().bombNum, 1);
    EXPECT_EQ(extra().bombNumTxt->text, "x1");
}

TEST_F(RewardedAds, RewardsAreCountedAds0ThenAds1AndStored) {
    Seconds(1.1);
    rad().RewardClear();
    WatchToTheEnd();
    // The event carries the count before the reward and the preferences the count after it: the
    // first sends Ads0 and stores 1, the second sends Ads1 and stores 2.
    EXPECT_EQ(AdsEvents(), std::vector<std::string>{"Ads0"});
    EXPECT_EQ(engine->prefs().GetInt("Adstimes", -1), 1);
    Seconds(1.1);
    rad().RewardBomb();
    WatchToTheEnd();
    EXPECT_EQ(AdsEvents(), (std::vector<std::string>{"Ads0", "Ads1"}));
    EXPECT_EQ(engine->prefs().GetInt("Adstimes", -1), 2);
}

// A stored count above zero is raised by one in memory at the start but not in the preferences.
// With 2 stored the game counts from 3, sends Ads3 and stores 4; with nothing stored it begins at
// 0, sends Ads0 and stores 1.
TEST_F(RewardedAds, AStartWithACountStoredPassesOverOneNumber) {
    struct Case {
        int stored;
        int countAtStart;
        std::string event;
        int storedAfter;
    };
    for (const Case& c : {Case{2, 3, "Ads3", 4}, Case{0, 0, "Ads0", 1}}) {
        // The hook refers to the loop's case, so SetUp must run it within the same turn of the
        // loop.
        beforeLoad = [&c](engine::Engine& e) {
            if (c.stored)
                e.prefs().SetInt("Adstimes", c.stored);
        };
        SetUp();
        EXPECT_EQ(rad().Adstimes, c.countAtStart) << c.stored;
        EXPECT_EQ(engine->prefs().GetInt("Adstimes", 0), c.stored) << "stored again unchanged";
        Seconds(1.1);
        rad().RewardClear();
        WatchToTheEnd();
        EXPECT_EQ(AdsEvents(), std::vector<std::string>{c.event}) << c.stored;
        EXPECT_EQ(engine->prefs().GetInt("Adstimes", 0), c.storedAfter) << c.stored;
    }
}

// The checks fix the order of the steps: grant the reward, raise the count in memory, send the
// event, store the count. A failure while sending stops only the last one.
TEST_F(RewardedAds, AnAnalyticsFailureAfterAGrantedRewardKeepsTheRewardAndTheStoredCount) {
    Seconds(1.1);
    FillTheTrash();
    analytics->options().fail = true;
    Click("trash-video");
    WatchToTheEnd();
    EXPECT_EQ(extra().trashNum, 0) << "the reward is granted before it is counted";
    EXPECT_EQ(Errors(RAD::kAnalyticsFailure), 1);
    EXPECT_EQ(rad().Adstimes, 1) << "the count in memory has moved on";
    EXPECT_EQ(engine->prefs().GetInt("Adstimes", -1), -1) << "the stored count has not";
}

TEST_F(RewardedAds, ARewardAfterTheSceneIsGoneChangesNothing) {
    Seconds(1.1);
    rad().RewardClear();
    ASSERT_TRUE(ads->showing());
    ASSERT_TRUE(engine->LoadSceneNow("GameScene"));  // the card outlives the scene it came from
    // extra() now finds the new scene's tools. Their trash is filled so that a reward from the old
    // scene's video would show as a drop to 0.
    extra().trashNum = 10;
    Seconds(ads->options().videoSeconds + 0.1);
    Click("ad-close");
    Frames(1);
    EXPECT_EQ(extra().trashNum, 10) << "the new scene's tools are not the old scene's reward";
}

}  // namespace
}  // namespace Velmora::Tessaly

namespace Velmora::Tessaly {
namespace {

using CardTexts = GameFixture;

// The video and review cards stand in for the platform's, which speak the player's language;
// the ad unit's identifier is no text for the player.
TEST_F(CardTexts, TheVideoAndReviewCardsSpeakTheInterfaceLanguageAndHideTheAdUnit) {
    Seconds(1.1);
    // The language is changed before the card opens, so the card's texts are made in German.
    engine->services().localization->ChangeLanguage("German");
    Click("bomb-video");
    Frames(1);
    ASSERT_TRUE(ads->showing());
    std::vector<std::string> shown;
    engine->ForEachObject([&](engine::GameObject& obj) {
        // Only texts on active objects count, since hidden panels keep theirs as well.
        if (auto* t = obj.GetComponent<engine::Text>(); t && obj.activeInHierarchy())
            shown.push_back(t->text);
    });
    auto has = [&](const std::string& text) {
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    };
    EXPECT_TRUE(has("Video mit Belohnung"));
    EXPECT_TRUE(has("Belohnung in 5 s"));
    EXPECT_TRUE(has("Überspringen"));
    for (const std::string& text : shown)
        EXPECT_EQ(text.find("tessaly-rewarded"), std::string::npos) << text;
}

}  // namespace
}  // namespace Velmora::Tessaly
