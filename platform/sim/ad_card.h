// The full-screen card the local ad network plays a rewarded video on.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/card_names.h"
#include "platform/component.h"

namespace engine {

class Text;

// Sits on the root of the card, a canvas drawn above the game. It counts the video down with
// engine timers on unscaled time (the game's time scale does not speed up an ad, and a simulator
// that skips idle time still sees the countdown as work to come), then offers the close control.
// Leaving early through the skip control forfeits the reward.
class AdCard final : public Component {
  public:
    // Object names of the card and its controls.
    static constexpr std::string_view kCardName = CardNames::kAdCard;
    static constexpr std::string_view kSkipName = CardNames::kAdSkip;
    static constexpr std::string_view kCloseName = CardNames::kAdClose;
    static constexpr std::string_view kCountdownName = CardNames::kAdCountdown;

    // Builds the card as a surviving scene root over everything else and starts the countdown of
    // seconds (the video's length).
    static AdCard& Create(Engine& engine, const std::string& adUnitId, float seconds,
                          int sortingOrder);

    // Runs once, when the countdown ends.
    std::function<void()> onRewardEarned;
    // Runs once, when the player leaves the card (by skip or close); the card is then destroyed.
    std::function<void(bool rewarded)> onLeave;

    float secondsLeft() const { return secondsLeft_; }
    // The ad unit the card plays (not shown to the player).
    const std::string& adUnitId() const { return adUnitId_; }
    bool rewarded() const { return rewarded_; }
    // Leaves the card, as its skip or close control does.
    void Leave();

  private:
    void Tick();
    void ShowCountdown();

    float secondsLeft_ = 0;
    std::string adUnitId_;
    bool rewarded_ = false;
    bool left_ = false;
    Text* countdown_ = nullptr;
    GameObject* skip_ = nullptr;
    GameObject* close_ = nullptr;
};

}  // namespace engine
