// The store's in-app review as the desktop game, the simulator and tests have it: a review card
// shown over the game.
#pragma once

#include <functional>

#include "platform/object.h"
#include "platform/review.h"

namespace engine {

class Engine;
class GameObject;
class ReviewCard;

struct ReviewOptions {
    // Seconds of unscaled engine time a review request takes.
    float requestSeconds = 0.2f;
    // Error codes the request and the launch end with; 0 lets the step succeed.
    int requestError = 0;
    int launchError = 0;
    // Drawing order of the card's canvas: above the game's panels, below an ad card.
    int sortingOrder = 9000;
};

// Error codes of the local service besides those a test sets.
inline constexpr int kReviewErrorInvalidRequest = 2;  // a launch with info no request gave
inline constexpr int kReviewErrorCardShowing = 3;     // a launch while the card is on screen

// Both operations complete on the main thread through the engine's queue. The launch shows the
// card and completes, without error, when the player submits or closes it: like the store's, the
// result never tells whether a review was sent.
class LocalReviewService final : public ReviewService {
  public:
    LocalReviewService(Engine& engine, ReviewOptions options = {});

    AsyncOperation<ReviewInfo> RequestReviewFlow() override;
    AsyncStatus LaunchReviewFlow(const ReviewInfo& info) override;

    ReviewOptions& options() { return options_; }
    // Runs for every card shown, after it is built (the game tags its controls here).
    std::function<void(GameObject& card)> onCardShown;

    // The card on screen, or null.
    ReviewCard* card() const;
    int requests() const { return requests_; }
    int launches() const { return launches_; }
    int submitted() const { return submitted_; }
    int closed() const { return closed_; }
    // The stars of the latest submitted review; 0 before any.
    int lastRating() const { return lastRating_; }

  private:
    Engine& engine_;
    ReviewOptions options_;
    int nextInfo_ = 1;
    int requests_ = 0, launches_ = 0, submitted_ = 0, closed_ = 0, lastRating_ = 0;
    Ref<ReviewCard> card_;
};

}  // namespace engine
