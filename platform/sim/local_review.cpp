/*
 * Plays the store's review flow locally: a request hands out a numbered info after a delay, and a
 * launch with such an info puts a card on screen. The launch operation stays open until the card's
 * onLeave callback runs, which counts the outcome and completes it with 0 whether or not stars
 * were sent.
 */
#include "platform/sim/local_review.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sim/review_card.h"

namespace engine {

LocalReviewService::LocalReviewService(Engine& engine, ReviewOptions options)
    : engine_(engine), options_(options) {}

ReviewCard* LocalReviewService::card() const {
    return card_.get();
}

AsyncOperation<ReviewInfo> LocalReviewService::RequestReviewFlow() {
    ++requests_;
    AsyncOperation<ReviewInfo> op;
    int error = options_.requestError;
    ReviewInfo info{error == 0 ? nextInfo_++ : 0};
    engine_.Schedule(options_.requestSeconds, [op, error, info] { op.Complete(error, info); });
    return op;
}

AsyncStatus LocalReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    ++launches_;
    AsyncStatus op;
    int error = options_.launchError;
    // Ids handed out so far run from 1 to nextInfo_ - 1: after two good requests nextInfo_ is 3,
    // so 1 and 2 pass while 0 and 3 are refused.
    if (error == 0 && (info.id <= 0 || info.id >= nextInfo_))
        error = kReviewErrorInvalidRequest;
    if (error == 0 && card_)
        error = kReviewErrorCardShowing;
    if (error != 0) {
        engine_.Post([op, error] { op.Complete(error); });
        return op;
    }
    ReviewCard& card = ReviewCard::Create(engine_, options_.sortingOrder);
    card_ = &card;
    card.onLeave = [this, op](bool submitted, int stars) {
        if (submitted) {
            ++submitted_;
            lastRating_ = stars;
            Log::Info("Review card: " + std::to_string(stars) + " stars sent");
        } else {
            ++closed_;
            Log::Info("Review card closed");
        }
        op.Complete(0);
    };
    Log::Info("Review card shown");
    if (onCardShown)
        onCardShown(card.gameObject());
    return op;
}

}  // namespace engine
