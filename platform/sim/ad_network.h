// The local rewarded-video ad network: ads load on the engine clock with a latency and a fill
// rate, and play on a full-screen card over the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/object.h"
#include "platform/random.h"

namespace engine {

class AdCard;
class Engine;
class GameObject;
class LocalAdNetwork;

// What a load request ends with.
enum class AdFill {
    Fill,   // every load fills (or, with fillRate below 1, that share of them)
    Fail,   // every load fails with "No fill"
    Never,  // loads started while it is set never finish
};

struct AdNetworkOptions {
    std::string applicationId;
    // Seconds of unscaled engine time between a load request and its result.
    float loadSeconds = 1.0f;
    AdFill fill = AdFill::Fill;
    // Share of loads that fill while fill is Fill, drawn from the network's own seeded source.
    float fillRate = 1.0f;
    uint64_t seed = 7;
    // Length of a video: the reward is earned when its countdown ends.
    float videoSeconds = 5.0f;
    // Drawing order of the card's canvas, above every canvas of the game.
    int sortingOrder = 10000;
};

// Where one ad of the local network stands.
enum class AdState { Created, Loading, Loaded, Failed, Showing, Shown };
// The state's lower-case name ("loading", "loaded", ...).
const char* AdStateName(AdState state);

// One rewarded ad. Its events reach the game through the engine's main-thread queue. An ad is
// shown once; once shown it no longer reports itself loaded.
class LocalRewardedAd final : public RewardedAd,
                              public std::enable_shared_from_this<LocalRewardedAd> {
  public:
    LocalRewardedAd(LocalAdNetwork& network, std::string adUnitId);

    // Starts a load (again after a failure); an ad that is loaded or has been shown ignores it.
    void LoadAd() override;
    bool IsLoaded() const override { return state_ == AdState::Loaded; }
    // Puts the card up when the ad is loaded and no other card is; otherwise the failed-to-show
    // event follows.
    void Show() override;
    const std::string& adUnitId() const override { return adUnitId_; }

    AdState state() const { return state_; }

  private:
    friend class LocalAdNetwork;
    void FinishLoad(uint64_t request);
    void Left(bool rewarded);

    LocalAdNetwork* network_;
    std::string adUnitId_;
    AdState state_ = AdState::Created;
    uint64_t request_ = 0;  // the latest load; an older one that finishes late is ignored
};

// The ad service of the desktop game, the simulator and tests. Configurable while it runs:
// fill, fill rate, load latency and video length.
class LocalAdNetwork final : public AdService {
  public:
    LocalAdNetwork(Engine& engine, AdNetworkOptions options = {});
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    // Completes through the main-thread queue; loads requested before that are accepted.
    void Initialize(std::function<void()> onComplete) override;
    // Records that the mediation partner is set up, and the player's consent to it.
    void InitializeMediation() override;
    void SetMediationConsent(bool consent) override;
    // An ad with an empty unit identifier fails every load.
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    // The options apply to loads that finish, and videos that start, from now on.
    AdNetworkOptions& options() { return options_; }
    const AdNetworkOptions& options() const { return options_; }
    void SetFill(AdFill fill) { options_.fill = fill; }

    bool initialized() const { return initialized_; }
    bool mediationInitialized() const { return mediationInitialized_; }
    bool mediationConsent() const { return consent_; }
    int adsCreated() const { return created_; }
    int loadsRequested() const { return loads_; }
    // The card on screen, or null.
    AdCard* card() const;
    // True while a video card is on screen.
    bool showing() const { return card() != nullptr; }

    // Called with the root of every new card, so the program can name its controls.
    std::function<void(GameObject& card)> onCardShown;

  private:
    friend class LocalRewardedAd;
    Engine& engine_;
    AdNetworkOptions options_;
    Random random_;
    LifeToken life_ = std::make_shared<Life>();
    bool initialized_ = false;
    bool mediationInitialized_ = false;
    bool consent_ = false;
    int created_ = 0;
    int loads_ = 0;
    uint64_t nextRequest_ = 1;
    // The ad on screen stays alive until the player leaves it, even if the game has let go of
    // its handle meanwhile, so that its reward and close still arrive.
    std::shared_ptr<LocalRewardedAd> onScreen_;
    Ref<AdCard> card_;
};

}  // namespace engine
