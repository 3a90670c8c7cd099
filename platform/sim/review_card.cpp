/*
 * Builds a five-star rating card out of engine objects and turns the player's taps into a single
 * onLeave call. Create wires the controls to the card component it returns, on which onLeave can
 * then be assigned. A tapped star goes to SetRating, which stores the rating and enables the
 * submit control; Submit and Close both end in Leave, which removes the card and reports the
 * outcome.
 */
#include "platform/sim/review_card.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/sim/card_parts.h"
#include "platform/widgets.h"

namespace engine {
namespace {

constexpr Color kStarLit{1.0f, 0.78f, 0.15f, 1};
constexpr Color kStarDim{0.55f, 0.55f, 0.6f, 1};

constexpr Color kText{0.1f, 0.1f, 0.12f, 1};

// A control centred at offset from the middle of its parent.
GameObject& AddControl(Engine& engine, GameObject& parent, std::string_view name,
                       std::string caption, Vec2 offset, Color color,
                       std::function<void()> action) {
    GameObject& obj = AddCardControl(engine, parent, name, std::move(caption), color, "button",
                                     std::move(action));
    obj.transform().PlaceAt({0.5f, 0.5f}, {320, 120}, offset);
    return obj;
}

}  // namespace

ReviewCard& ReviewCard::Create(Engine& engine, int sortingOrder) {
    GameObject& root =
        AddCardRoot(engine, kCardName, sortingOrder, "ReviewBackdrop", {0, 0, 0, 0.6f});
    ReviewCard& card = root.AddComponent<ReviewCard>();
    // The listeners below capture this raw pointer, so they may run only while the component
    // exists.
    ReviewCard* self = &card;

    GameObject& window = engine.CreateObject("ReviewWindow", &root);
    window.transform().PlaceAt({0.5f, 0.5f}, {900, 700});
    Image& panel = window.AddComponent<Image>();
    panel.sprite = "panel";
    panel.color = {0.97f, 0.97f, 0.98f, 1};
    panel.cornerRadius = 32;
    AddCardText(engine, window, "ReviewTitle",
                CardText(engine, "TxtReviewAsk", "Enjoying the game?"), 60, {0.5f, 0.8f}, {820, 90},
                kText)
        .bold = true;
    for (int i = 1; i <= 5; ++i) {
        GameObject& star = engine.CreateObject(std::string(kStarName) + std::to_string(i), &window);
        // Star 3 sits in the middle; star 1 lands at (1 - 3) * 145 = -290 and star 5 at 290, with
        // 25 between neighbours 120 wide.
        star.transform().PlaceAt({0.5f, 0.5f}, {120, 120}, {(i - 3) * 145.0f, 10});
        Image& picture = star.AddComponent<Image>();
        picture.sprite = "star";
        picture.color = kStarDim;
        star.AddComponent<Button>().AddListener([self, i] { self->SetRating(i); });
        // Pushed in order, so index i - 1 holds star i, which SetRating counts on.
        card.stars_.push_back(&picture);
    }
    // Side by side with a gap between them, clear of the window's rounded edge.
    // Faces dark enough for their white labels (4.5:1 at least).
    AddControl(engine, window, kCloseName, CardText(engine, "BtnNotNow", "Not now"), {-185, -220},
               {0.36f, 0.38f, 0.45f, 1}, [self] { self->Close(); });
    // Nothing to send until a star is chosen: the stars start unselected.
    GameObject& submit =
        AddControl(engine, window, kSubmitName, CardText(engine, "BtnSubmit", "Submit"),
                   {185, -220}, {0.16f, 0.4f, 0.82f, 1}, [self] { self->Submit(); });
    card.submit_ = submit.GetComponent<Button>();
    card.submit_->interactable = false;
    return card;
}

void ReviewCard::SetRating(int stars) {
    rating_ = std::clamp(stars, 1, 5);
    // With a rating of 3, indexes 0 to 2 light up and 3 and 4 dim, so a lower second choice also
    // clears stars.
    for (int i = 0; i < static_cast<int>(stars_.size()); ++i)
        stars_[i]->color = i < rating_ ? kStarLit : kStarDim;
    if (submit_)
        submit_->interactable = true;
}

void ReviewCard::Submit() {
    if (rating_ == 0)
        return;  // no star chosen yet: nothing to send
    Leave(true);
}

void ReviewCard::Close() {
    Leave(false);
}

void ReviewCard::Leave(bool submitted) {
    // A second tap on either control must not destroy the card or call onLeave again.
    if (left_)
        return;
    left_ = true;
    engine().Destroy(&gameObject());
    // The local copy stays alive through the call even if the callback assigns a new onLeave.
    auto leave = onLeave;
    if (leave)
        leave(submitted, submitted ? rating_ : 0);
}

}  // namespace engine
