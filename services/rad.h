// Rewarded videos: six ads kept loading, the best loaded one shown on request, and the reward
// granted through the bomb and trash tools.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/component.h"
#include "platform/instance.h"
#include "platform/object.h"

namespace Velmora::Plus {

using AdHandle = std::shared_ptr<engine::RewardedAd>;

// One per game scene. Slot order, used everywhere: H1, H2, M1, M2, A1, A2 (positions 0 to 5).
class RAD final : public engine::Component {
  public:
    // The six slots in slot order, rebuilt by every selection.
    std::vector<AdHandle> AdList;
    AdHandle H1, H2;  // loaded with adUnitIdHigh
    AdHandle M1, M2;  // loaded with adUnitIdMiddle
    AdHandle A1, A2;  // loaded with adUnitIdAll
    // The ad the next show request uses, and its position in AdList.
    AdHandle AdToShow;
    int IDtoShow = 0;
    // What the next earned reward grants: 0 empties the trash, 1 puts one bomb in stock.
    int mode = 0;
    // The number of the next reward event.
    int Adstimes = 0;
    // Ad unit identifiers of the three tiers; the scene fills them from the build settings.
    std::string adUnitIdHigh;
    std::string adUnitIdMiddle;
    std::string adUnitIdAll;

    // Publishes this component (engine::Instance<RAD>()); each GameEvents::VideoWanted calls
    // RewardClear or RewardBomb.
    void Awake() override;
    // Gives consent to the mediation partner, starts loading all six slots, reads the count.
    void Start() override;

    // The trash video: the next reward empties the trash.
    void RewardClear();
    // The bomb video: the next reward makes the bomb stock exactly one.
    void RewardBomb();
    // Shows AdToShow when it is loaded; otherwise logs "Reward based video ad is not ready yet"
    // and grants nothing. Either way every slot that is not loaded starts loading again.
    void ShowRewardBasedVideo();
    // Puts a new loading ad in every slot that is empty or not loaded (a loading ad included),
    // then chooses AdToShow.
    void RequestAds();
    // Chooses the loaded ad of lowest position; keeps the last choice when none is loaded.
    void SetAds();
    // A new ad of the unit, subscribed to this component's handlers, already loading.
    AdHandle CreateAndLoadRewardedAd(const std::string& adUnitId);

    void HandleRewardedAdLoaded();
    void HandleRewardedAdClosed();
    // Grants the reward of the current mode, counts it, and refills the slots.
    void HandleUserEarnedReward(const engine::Reward& reward);

    // Reads the stored reward count at start; a stored count n makes the next event n + 1.
    void ResetTime();
    // Counts a granted reward: the analytics event "Ads<n>" and the stored count n + 1.
    void NewEvent();

    // The debug line of a reward that analytics could not count.
    static constexpr const char* kAnalyticsFailure = "RAD: analytics failed; no Ads event";

    // The six slots in slot order, for display and tests.
    std::array<AdHandle*, 6> Slots() { return {&H1, &H2, &M1, &M2, &A1, &A2}; }
    static constexpr std::array<const char*, 6> kSlotNames = {"H1", "H2", "M1", "M2", "A1", "A2"};
};

}  // namespace Velmora::Plus
