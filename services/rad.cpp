/*
 * Turns a request for a rewarded video into a shown ad and then into a change to the bomb stock or
 * the trash. A request records its mode and shows the ad chosen earlier; the reward arrives later
 * through the ad's callback, which reads that mode to decide what to grant. Showing, closing and
 * rewarding each refill the slots, and each refill or finished load chooses again among the loaded
 * ads.
 */
#include "services/rad.h"

#include "core/game_events.h"
#include "core/store_keys.h"
#include "pieces/extra_manager.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/service_error.h"

namespace Velmora::Plus {

using Velmora::Tessaly::ExtraManager;

void RAD::Awake() {
    engine::Publish(*this);
    using Tessaly::GameEvents::VideoWanted;
    Subscribe<VideoWanted>([this](const VideoWanted& wanted) {
        if (wanted.reward == VideoWanted::Reward::Clear)
            RewardClear();
        else
            RewardBomb();
    });
}

void RAD::Start() {
    engine::AdService* ads = engine().services().ads;
    if (ads)
        ads->SetMediationConsent(true);
    else
        engine::Log::Error("No ad service: rewarded videos cannot be loaded");
    // Runs without a service too: each creation then returns null and the slots stay empty.
    RequestAds();
    ResetTime();
}

void RAD::RewardClear() {
    mode = 0;
    ShowRewardBasedVideo();
}

void RAD::RewardBomb() {
    mode = 1;
    ShowRewardBasedVideo();
}

void RAD::ShowRewardBasedVideo() {
    if (AdToShow && AdToShow->IsLoaded())
        AdToShow->Show();
    else
        engine::Log::Info("Reward based video ad is not ready yet");
    RequestAds();
}

void RAD::RequestAds() {
    const std::string* units[6] = {&adUnitIdHigh,   &adUnitIdHigh, &adUnitIdMiddle,
                                   &adUnitIdMiddle, &adUnitIdAll,  &adUnitIdAll};
    // These point at the members themselves, so assigning through them replaces H1 to A2; units
    // runs parallel, so index 2 gives M1 the middle unit.
    auto slots = Slots();
    for (size_t i = 0; i < slots.size(); ++i) {
        AdHandle& slot = *slots[i];
        if (!slot || !slot->IsLoaded())
            slot = CreateAndLoadRewardedAd(*units[i]);
    }
    // An ad that finished loading inside LoadAd was not yet in its slot when its handler ran, so
    // the choice is repeated here.
    SetAds();
}

void RAD::SetAds() {
    AdList.clear();
    for (AdHandle* slot : Slots())
        AdList.push_back(*slot);
    // Counts down without stopping, so the lowest loaded position is written last: with 1 and 4
    // loaded, 4 is chosen and then replaced by 1.
    for (int i = 5; i >= 0; --i) {
        if (AdList[i] && AdList[i]->IsLoaded()) {
            AdToShow = AdList[i];
            IDtoShow = i;
        }
    }
}

AdHandle RAD::CreateAndLoadRewardedAd(const std::string& adUnitId) {
    engine::AdService* ads = engine().services().ads;
    if (!ads)
        return nullptr;
    AdHandle ad = ads->CreateRewardedAd(adUnitId);
    if (!ad)
        return nullptr;
    // The ad service may outlive this scene: an event for a component that is gone is dropped.
    engine::Ref<RAD> self = this;
    ad->onAdLoaded = [self] {
        if (self)
            self->HandleRewardedAdLoaded();
    };
    ad->onUserEarnedReward = [self](const engine::Reward& reward) {
        if (self)
            self->HandleUserEarnedReward(reward);
    };
    ad->onAdClosed = [self] {
        if (self)
            self->HandleRewardedAdClosed();
    };
    // Loading starts only after the callbacks are set, so an early event still finds its handler.
    ad->LoadAd();
    return ad;
}

void RAD::HandleRewardedAdLoaded() {
    engine::Log::Info("HandleRewardedAdLoaded event received");
    SetAds();
}

void RAD::HandleRewardedAdClosed() {
    engine::Log::Info("HandleRewardedAdClosed event received");
    RequestAds();
}

void RAD::HandleUserEarnedReward(const engine::Reward& /*reward*/) {
    engine::Log::Info("========HandleRewardBasedVideoRewarded========");
    ExtraManager* tools = engine::Instance<ExtraManager>();
    // Rules out null tools for both branches below.
    if (!tools && (mode == 0 || mode == 1)) {
        engine::Log::Error("The reward finds no bomb and trash tools in this scene");
    } else if (mode == 0) {
        tools->trashNum = 0;
        tools->SetSlider(0);
    } else if (mode == 1) {
        tools->bombNum = 1;
        tools->SetBomb(1);
    }
    NewEvent();
    RequestAds();
}

void RAD::NewEvent() {
    int n = Adstimes;
    Adstimes = n + 1;
    std::string name = "Ads" + std::to_string(n);
    engine::AnalyticsService* analytics = engine().services().analytics;
    if (!analytics) {
        engine::Log::Error(kAnalyticsFailure);
        return;
    }
    try {
        // The stored count changes only once LogEvent returns: with n = 3, Ads3 is sent and 4
        // stored, while a ServiceError leaves the old value stored.
        analytics->LogEvent(name, name, 1.0);
        engine::PlayerPrefs().SetInt(Tessaly::StoreKeys::Adstimes, n + 1);
    } catch (const engine::ServiceError&) {
        engine::Log::Error(kAnalyticsFailure);
    }
}

void RAD::ResetTime() {
    int v = engine::PlayerPrefs().GetInt(Tessaly::StoreKeys::Adstimes, 0);
    if (v != 0) {
        Adstimes = v + 1;
        engine::PlayerPrefs().SetInt(Tessaly::StoreKeys::Adstimes, v);
    }
}

}  // namespace Velmora::Plus
