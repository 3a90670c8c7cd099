/*
 * Plays the part of an ad network with engine timers and a drawn card. An ad goes from LoadAd
 * through FinishLoad to loaded or failed, then Show puts up an AdCard and Left ends the showing.
 * The options, the random source, the counters and the record of the ad on screen belong to the
 * network, which each ad reaches through a plain pointer, so an ad must not be used after its
 * network is gone. Load results are called straight from the timer, while the show, reward and
 * close events are posted to the engine's queue.
 */
#include "platform/sim/ad_network.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sim/ad_card.h"

namespace engine {

const char* AdStateName(AdState state) {
    switch (state) {
        case AdState::Created:
            return "created";
        case AdState::Loading:
            return "loading";
        case AdState::Loaded:
            return "loaded";
        case AdState::Failed:
            return "failed";
        case AdState::Showing:
            return "showing";
        case AdState::Shown:
            return "shown";
    }
    return "created";
}

// ---------------------------------------------------------------- one ad

LocalRewardedAd::LocalRewardedAd(LocalAdNetwork& network, std::string adUnitId)
    : network_(&network), adUnitId_(std::move(adUnitId)) {}

// A call during a load is not ignored: it takes a new request number and starts a new wait. If
// request 4 is pending and request 5 starts, the timer of 4 finds a different number in FinishLoad
// and does nothing.
void LocalRewardedAd::LoadAd() {
    if (state_ == AdState::Showing || state_ == AdState::Shown || state_ == AdState::Loaded)
        return;  // an ad loads once; the game asks for a new one to show another video
    state_ = AdState::Loading;
    request_ = network_->nextRequest_++;
    ++network_->loads_;
    if (network_->options_.fill == AdFill::Never)
        return;
    // A pending load does not keep the ad alive; if the game drops the ad, the timer finds nothing
    // to finish.
    std::weak_ptr<LocalRewardedAd> weak = weak_from_this();
    uint64_t request = request_;
    network_->engine_.Schedule(
        network_->options_.loadSeconds,
        [weak, request] {
            if (auto self = weak.lock())
                self->FinishLoad(request);
        },
        network_->life_);
}

void LocalRewardedAd::FinishLoad(uint64_t request) {
    if (request != request_ || state_ != AdState::Loading)
        return;
    const AdNetworkOptions& options = network_->options_;
    // The fill is read again here because it can change during the wait; a switch to Never leaves
    // this load unfinished.
    if (options.fill == AdFill::Never)
        return;
    std::string error;
    // The random source is drawn from only when the rate is below 1 and nothing else has failed
    // the load. With a rate of 0.25, a draw of 0.1 fills and a draw of 0.3 does not.
    if (adUnitId_.empty())
        error = "Invalid ad unit id";
    else if (options.fill == AdFill::Fail ||
             (options.fillRate < 1.0f && !(network_->random_.Value() < options.fillRate)))
        error = "No fill";
    if (!error.empty()) {
        // The state changes before the callback, so a handler may call LoadAd again at once.
        state_ = AdState::Failed;
        if (onAdFailedToLoad)
            onAdFailedToLoad(error);
        return;
    }
    state_ = AdState::Loaded;
    if (onAdLoaded)
        onAdLoaded();
}

void LocalRewardedAd::Show() {
    Engine& engine = network_->engine_;
    auto self = shared_from_this();
    // A refusal leaves the state alone, so a loaded ad turned away because another is showing can
    // still be shown later.
    if (state_ != AdState::Loaded || network_->showing()) {
        std::string error = state_ != AdState::Loaded ? "Ad is not ready" : "Another ad is showing";
        engine.Post([self, error] {
            if (self->onAdFailedToShow)
                self->onAdFailedToShow(error);
        });
        return;
    }
    state_ = AdState::Showing;
    network_->onScreen_ = self;
    engine.Post([self] {
        if (self->onAdOpening)
            self->onAdOpening();
    });
    AdCard& card = AdCard::Create(engine, adUnitId_, network_->options_.videoSeconds,
                                  network_->options_.sortingOrder);
    network_->card_ = card;
    card.onRewardEarned = [self, &engine] {
        engine.Post([self] {
            if (self->onUserEarnedReward)
                self->onUserEarnedReward(Reward{"Reward", 1});
        });
    };
    card.onLeave = [self](bool rewarded) { self->Left(rewarded); };
    if (network_->onCardShown)
        network_->onCardShown(card.gameObject());
}

// The flag is not needed: the reward event was already posted when the countdown ended.
void LocalRewardedAd::Left(bool /*rewarded*/) {
    auto self = shared_from_this();  // the network lets go of it below
    state_ = AdState::Shown;
    if (network_->onScreen_ == self)
        network_->onScreen_.reset();
    // Cleared before the close event is posted, so showing() is already false when onAdClosed runs
    // and its handler can show another ad.
    network_->card_.reset();
    network_->engine_.Post([self] {
        if (self->onAdClosed)
            self->onAdClosed();
    });
}

// ---------------------------------------------------------------- the network

LocalAdNetwork::LocalAdNetwork(Engine& engine, AdNetworkOptions options)
    : engine_(engine), options_(std::move(options)), random_(options_.seed) {}

LocalAdNetwork::~LocalAdNetwork() {
    // Pending load timers and a posted Initialize share this token and must not touch the network
    // from here on.
    life_->alive = false;
}

void LocalAdNetwork::Initialize(std::function<void()> onComplete) {
    Log::Info("Ad network initialised for application " +
              (options_.applicationId.empty() ? std::string("(none)") : options_.applicationId));
    // Unlike Schedule, this Post is given no life token, so the task carries its own copy and
    // checks it before using this.
    LifeToken life = life_;
    engine_.Post([this, life, onComplete = std::move(onComplete)] {
        if (!life->alive)
            return;
        initialized_ = true;
        if (onComplete)
            onComplete();
    });
}

void LocalAdNetwork::InitializeMediation() {
    mediationInitialized_ = true;
}

void LocalAdNetwork::SetMediationConsent(bool consent) {
    consent_ = consent;
}

std::shared_ptr<RewardedAd> LocalAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
    ++created_;
    // The ad calls shared_from_this, which works only on an object owned by a shared_ptr.
    return std::make_shared<LocalRewardedAd>(*this, adUnitId);
}

AdCard* LocalAdNetwork::card() const {
    return card_.get();
}

}  // namespace engine
