// The video-ad service with its mediation partner: rewarded ads only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

struct Reward {
    std::string type;
    double amount = 0;
};

// One rewarded ad. Its events are raised on the game's main thread.
class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& error)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const std::string& error)> onAdFailedToShow;
    std::function<void(const Reward&)> onUserEarnedReward;
    std::function<void()> onAdClosed;

    // Starts loading with a default request (no targeting); loading runs in the background.
    virtual void LoadAd() = 0;
    // True only while the ad can be shown.
    virtual bool IsLoaded() const = 0;
    // Plays the video full screen; the reward and closed events follow.
    virtual void Show() = 0;
    virtual const std::string& adUnitId() const = 0;
};

class AdService {
  public:
    virtual ~AdService() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void InitializeMediation() = 0;
    virtual void SetMediationConsent(bool consent) = 0;
    // A handle for one ad of the unit.
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace engine
