#include "platform/sim/ad_card.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/sim/card_parts.h"
#include "platform/widgets.h"

namespace engine {
namespace {

// Longest wait between ticks; the last is cut to what remains, so 2.5 seconds runs as 1, 1 and
// 0.5.
constexpr float kTickSeconds = 1.0f;

constexpr Color kText{1, 1, 1, 1};

// A control at anchor of its parent.
GameObject& AddControl(Engine& engine, GameObject& parent, std::string_view name,
                       std::string caption, Vec2 anchor, std::function<void()> action) {
    GameObject& obj = AddCardControl(engine, parent, name, std::move(caption),
                                     {0.25f, 0.25f, 0.28f, 1}, "", std::move(action));
    obj.transform().PlaceAt(anchor, {340, 110});
    return obj;
}

}  // namespace

AdCard& AdCard::Create(Engine& engine, const std::string& adUnitId, float seconds,
                       int sortingOrder) {
    // The backdrop catches every tap, so the game underneath cannot be played during the video.
    GameObject& root =
        AddCardRoot(engine, kCardName, sortingOrder, "AdBackdrop", {0.02f, 0.02f, 0.04f, 0.96f});
    engine.DontDestroyOnLoad(root);
    AdCard& card = root.AddComponent<AdCard>();
    card.secondsLeft_ = std::max(0.0f, seconds);

    GameObject& video = engine.CreateObject("AdVideo", &root);
    video.transform().PlaceAt({0.5f, 0.55f}, {960, 540});
    Image& screen = video.AddComponent<Image>();
    screen.color = {0.12f, 0.2f, 0.35f, 1};
    screen.cornerRadius = 16;
    screen.raycastTarget = false;
    AddCardText(engine, video, "AdTitle", CardText(engine, "TxtAdTitle", "Rewarded video"), 64,
                {0.5f, 0.55f}, {900, 100}, kText)
        .bold = true;
    // The ad unit is the card's own business: kept on the card for the simulator, never shown.
    card.adUnitId_ = adUnitId;

    card.countdown_ = &AddCardText(engine, root, std::string(kCountdownName), "", 48, {0.5f, 0.22f},
                                   {900, 80}, kText);
    AdCard* self = &card;
    card.skip_ = &AddControl(engine, root, kSkipName, CardText(engine, "BtnSkip", "Skip"),
                             {0.8f, 0.93f}, [self] { self->Leave(); });
    card.close_ = &AddControl(engine, root, kCloseName, CardText(engine, "Txtclose", "Close"),
                              {0.8f, 0.93f}, [self] { self->Leave(); });
    // Skip and close share one spot, so just one of them is active at a time.
    card.close_->SetActive(false);
    card.ShowCountdown();
    // The lambda holds a bare pointer, so the card's life token goes with it to tie the timer to
    // the card.
    engine.Schedule(
        std::min(kTickSeconds, card.secondsLeft_), [self] { self->Tick(); }, card.lifeToken());
    return card;
}

void AdCard::Tick() {
    // A tick arriving after Leave must not earn the reward, and a second one must not earn it
    // twice.
    if (left_ || rewarded_)
        return;
    secondsLeft_ = std::max(0.0f, secondsLeft_ - kTickSeconds);
    // The tolerance keeps a rounding remainder from costing another tick.
    if (secondsLeft_ > 1e-4f) {
        ShowCountdown();
        AdCard* self = this;
        engine().Schedule(
            std::min(kTickSeconds, secondsLeft_), [self] { self->Tick(); }, lifeToken());
        return;
    }
    secondsLeft_ = 0;
    // Set before ShowCountdown, which picks its text by this flag, and before the callback, so
    // that a handler calling Leave reports true.
    rewarded_ = true;
    skip_->SetActive(false);
    close_->SetActive(true);
    ShowCountdown();
    if (onRewardEarned)
        onRewardEarned();
}

// Rounds up, so 2.5 shows 3 and the count does not read 0 while time remains; taking off 1e-4
// first keeps 3.00005 at 3 instead of 4.
void AdCard::ShowCountdown() {
    if (rewarded_)
        countdown_->text = CardText(engine(), "TxtRewardEarned", "Reward earned");
    else
        countdown_->text =
            CardText(engine(), "TxtRewardIn", "Reward in {0} s",
                     std::to_string(static_cast<int>(std::ceil(secondsLeft_ - 1e-4f))));
}

void AdCard::Leave() {
    if (left_)
        return;
    // Set first, so a second tap or a Leave from inside the handler does nothing.
    left_ = true;
    engine().Destroy(&gameObject());
    // Members are still read after Destroy, so the card has to outlive that call. The local copy
    // keeps the function alive while it runs, even if the handler replaces onLeave.
    auto leave = onLeave;
    if (leave)
        leave(rewarded_);
}

}  // namespace engine
