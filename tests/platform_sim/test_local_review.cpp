// The local in-app review: request and launch complete on the main thread, the card over the game
// ends the launch, and either step can be made to fail.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/sim/local_review.h"
#include "platform/sim/review_card.h"
#include "platform/widgets.h"

using namespace engine;

namespace {

// Plays the game's part against the review service: a request yields a ReviewInfo, and launching
// with it puts up a card and stays pending until the player submits or closes it. Results arrive
// only as frames run, so the tests step the engine by hand and send taps through its input. The
// options that make a step fail and the running totals live on the one service of the fixture, so
// they carry over from one step of a test to the next.
constexpr float kFrame = 1.0f / 60;

class LocalReview : public ::testing::Test {
  protected:
    // The order of these members matters: the engine is built on the backend and the service on
    // the engine, so each must exist before the next.
    HeadlessBackend backend;
    Engine engine{backend};
    LocalReviewService review{engine};

    void SetUp() override {
        engine.RegisterScene("S", [](Engine& e) { e.CreateObject("Game"); });
        ASSERT_TRUE(engine.LoadSceneNow("S"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kFrame);
    }
    void Tap(const char* name) {
        GameObject* obj = engine.Find(name);
        ASSERT_NE(obj, nullptr) << name;
        // Corners a and c lie opposite each other, so half their sum is the centre: (0, 0) and
        // (100, 40) give (50, 20).
        auto [a, b, c, d] = obj->transform().GetWorldCorners();
        Vec2 centre = (a + c) * 0.5f;
        engine.input().Press(centre);
        engine.input().Release(centre);
        Frames(1);
    }
    ReviewInfo Request() {
        auto op = review.RequestReviewFlow();
        EXPECT_FALSE(op.IsDone()) << "a request takes time";
        // Thirty frames of 1/60 are half a second of game time, by which the request must have
        // finished.
        Frames(30);
        EXPECT_TRUE(op.IsDone());
        EXPECT_EQ(op.Error(), 0);
        return op.Result();
    }
};

TEST_F(LocalReview, TheLaunchEndsWhenThePlayerSubmitsOrClosesTheCard) {
    struct Case {
        const char* star;  // tapped before leaving, or null
        const char* control;
        // The totals run on from row to row, as one service serves the whole loop. The last row
        // taps star 2 but closes the card, so submitted stays 2 and the rating stays 3.
        int submitted, closed, rating;
    } cases[] = {
        {"ReviewStar5", "ReviewSubmit", 1, 0, 5},
        {"ReviewStar3", "ReviewSubmit", 2, 0, 3},
        {"ReviewStar2", "ReviewClose", 2, 1, 3},
    };
    for (const Case& c : cases) {
        AsyncStatus launch = review.LaunchReviewFlow(Request());
        Frames(1);
        ASSERT_NE(review.card(), nullptr) << c.control;
        EXPECT_FALSE(launch.IsDone()) << "the launch waits for the player";
        EXPECT_EQ(engine.input().Raycast({540, 100})->name, "ReviewBackdrop")
            << "the card keeps taps off the game";
        if (c.star)
            Tap(c.star);
        Tap(c.control);
        EXPECT_TRUE(launch.IsDone()) << c.control;
        EXPECT_EQ(launch.Error(), 0) << c.control;
        EXPECT_EQ(review.submitted(), c.submitted) << c.control;
        EXPECT_EQ(review.closed(), c.closed) << c.control;
        EXPECT_EQ(review.lastRating(), c.rating) << c.control;
        Frames(1);
        EXPECT_EQ(review.card(), nullptr) << "the card is gone after " << c.control;
    }
}

TEST_F(LocalReview, TheStarsStartUnselectedAndSubmitWaitsForOne) {
    AsyncStatus launch = review.LaunchReviewFlow(Request());
    Frames(1);
    ASSERT_NE(review.card(), nullptr);
    EXPECT_EQ(review.card()->rating(), 0) << "no star is chosen for the player";
    // A rating of 0 means no star, and submitting then leaves both the launch and the card as they
    // were.
    Tap("ReviewSubmit");
    EXPECT_FALSE(launch.IsDone()) << "submit sends nothing before a star is chosen";
    ASSERT_NE(review.card(), nullptr);
    Tap("ReviewStar4");
    Tap("ReviewSubmit");
    EXPECT_TRUE(launch.IsDone());
    EXPECT_EQ(review.lastRating(), 4);
}

TEST_F(LocalReview, EitherStepFailsWithItsErrorCodeAndShowsNoCard) {
    review.options().requestError = 7;
    auto request = review.RequestReviewFlow();
    Frames(30);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), 7);

    // The request has to succeed again here, since the launch needs a real ReviewInfo to fail with
    // its own code.
    review.options().requestError = 0;
    ReviewInfo info = Request();
    review.options().launchError = 9;
    auto launch = review.LaunchReviewFlow(info);
    EXPECT_FALSE(launch.IsDone())
        << "results reach the game on the main thread, not inside the call";
    Frames(1);
    EXPECT_TRUE(launch.IsDone());
    EXPECT_EQ(launch.Error(), 9);
    EXPECT_EQ(review.card(), nullptr);

    review.options().launchError = 0;
    auto forged = review.LaunchReviewFlow(ReviewInfo{999});
    Frames(1);
    EXPECT_EQ(forged.Error(), kReviewErrorInvalidRequest);

    // The same info is launched twice before a frame runs. The first launch stays pending with its
    // card, and the second is refused because of that card.
    auto first = review.LaunchReviewFlow(info);
    auto second = review.LaunchReviewFlow(info);
    Frames(1);
    EXPECT_EQ(second.Error(), kReviewErrorCardShowing);
    EXPECT_FALSE(first.IsDone());
}

TEST_F(LocalReview, TheCardIsHandedToTheGameWhenShown) {
    GameObject* shown = nullptr;
    review.onCardShown = [&](GameObject& card) { shown = &card; };
    review.LaunchReviewFlow(Request());
    // Request ran its frames before the launch, and none has run since, so the callback must have
    // come from inside the launch call.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, ReviewCard::kCardName);
    EXPECT_GT(shown->GetComponent<Canvas>()->sortingOrder, 1000);
}

}  // namespace
