// The store's review card as the local review service shows it over the game.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/card_names.h"
#include "platform/component.h"

namespace engine {

class Button;
class Image;

// Sits on the root of the card: a canvas above the game with five stars, a submit control and a
// close control. The card opens with no star chosen and its submit control faded; tapping a star
// lights it and those before it, and lets the rating be sent. The backdrop catches every tap, so
// the game cannot be played under the card.
class ReviewCard final : public Component {
  public:
    // Object names of the card and its controls.
    static constexpr std::string_view kCardName = CardNames::kReviewCard;
    static constexpr std::string_view kStarName = CardNames::kReviewStar;  // followed by 1 to 5
    static constexpr std::string_view kSubmitName = CardNames::kReviewSubmit;
    static constexpr std::string_view kCloseName = CardNames::kReviewClose;

    // Builds the card as a root of the current scene, drawn at sortingOrder.
    static ReviewCard& Create(Engine& engine, int sortingOrder);

    // Runs once, when the player leaves the card; stars is 0 when it was closed.
    std::function<void(bool submitted, int stars)> onLeave;

    // Lights stars 1 to stars (clamped to 1..5), as tapping the star of that number does.
    void SetRating(int stars);
    int rating() const { return rating_; }
    // Sends the rating and removes the card, as the submit control does; does nothing while no
    // star is chosen.
    void Submit();
    // Removes the card without a rating, as the close control does.
    void Close();

  private:
    void Leave(bool submitted);

    int rating_ = 0;
    Button* submit_ = nullptr;
    bool left_ = false;
    std::vector<Image*> stars_;
};

}  // namespace engine
