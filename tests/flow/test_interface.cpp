// The interface hub at the start of the scene, its best-score line and boxes, and the names the
// simulator finds the controls and panels by.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/sim_tags.h"
#include "flow/game_over.h"
#include "flow/ui_manager.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using InterfaceHub = GameFixture;

// Each case calls SetUp again, so the interface is checked right after a fresh scene load with
// that case's stored score.
TEST_F(InterfaceHub, TheSceneStartsWithThePanelsClosedAndTheBestScoreShown) {
    struct Case {
        int stored;  // negative: none
        const char* best;
    } cases[] = {{-1, ""}, {0, ""}, {12345, "12345"}};
    for (const Case& c : cases) {
        // The capture by value copies the whole case into the function, so it holds no reference
        // to the loop variable. It has to be assigned before SetUp, which loads the scene.
        beforeLoad = [=](engine::Engine& e) {
            // A stored of -1 leaves the key missing, while 0 writes a real zero. Both must give an
            // empty best-score line.
            if (c.stored >= 0)
                e.prefs().SetInt("TopScore", c.stored);
        };
        SetUp();
        EXPECT_EQ(engine::Instance<UIManager>()->TopScoreText->text, c.best) << c.stored;
        EXPECT_EQ(engine::Instance<UIManager>()->scoreText->text, "0");
        EXPECT_EQ(engine::Instance<GameOver>()->playerScore->text, "Please wait...");
        Seconds(0.4);
        EXPECT_TRUE(Panels().empty()) << c.stored;
    }
}

TEST_F(InterfaceHub, TheBoxesFollowThePieceOnOfferAndItsTurns) {
    UIManager& ui = *engine::Instance<UIManager>();
    // The test makes its own holder and box under the canvas and points the hub at them, so the
    // checks below read exactly the objects the hub changes.
    engine::GameObject& holder = engine->CreateObject("BoxHolder", &Object("Canvas"));
    engine::GameObject& box = engine->CreateObject("CenterBox", &Object("Canvas"));
    ui.boxHolder = &holder;
    ui.centerBox = &box.AddComponent<engine::Image>();

    ui.ShowTwoBoxes();
    EXPECT_TRUE(holder.activeSelf());
    EXPECT_FALSE(box.activeSelf());
    for (int turns = 1; turns <= 4; ++turns) {
        ui.RotateBoxes();
        // Each turn takes 90 degrees off, read back within 0 to 360: turns 1 to 4 give 270, 180,
        // 90 and 0. The last % 4 turns 360 into 0 only where turns is 0, so the four results come
        // straight from 4 - turns.
        EXPECT_NEAR(holder.transform().localRotationZ(), (4 - turns) % 4 * 90.0f, 1e-3) << turns;
    }
    // After four turns the holder is back at 0, where a reset would prove nothing. A fifth leaves
    // it at 270 first.
    ui.RotateBoxes();
    ui.ResetBoxes();
    EXPECT_EQ(holder.transform().localEulerAngles, engine::Vec3(0, 0, 0));
    ui.ShowOneBox();
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_TRUE(box.activeSelf());
}

TEST_F(InterfaceHub, EveryControlAndPanelHasItsSimulatorName) {
    // A multiset keeps duplicates, so a name given to two objects counts 2 and fails the checks
    // for exactly 1. The "panel " prefix keeps the language panel apart from the control that is
    // also called "language".
    auto named = [this] {
        std::multiset<std::string> ids;
        engine->ForEachObject([&](engine::GameObject& obj) {
            if (auto* c = obj.GetComponent<ControlId>())
                ids.insert(c->id);
            if (auto* p = obj.GetComponent<PanelId>())
                ids.insert("panel " + p->id);
        });
        return ids;
    };
    std::multiset<std::string> game = named();
    for (const char* id : {"restart",
                           "settings-restart",
                           "options",
                           "options-close",
                           "music",
                           "sound",
                           "rate",
                           "language",
                           "language-close",
                           "language:English",
                           "language:French",
                           "language:Japanese",
                           "rate-review",
                           "rate-store",
                           "rate-later",
                           "never",
                           "main-menu",
                           "reload",
                           "panel gameover",
                           "panel settings",
                           "panel language",
                           "panel rate"})
        EXPECT_EQ(game.count(id), 1u) << id;

    // The names are collected again after the scene change, because the earlier set is only a
    // snapshot of the game scene.
    engine::Instance<UIManager>()->BackToMainMenu();
    Frames(1);
    std::multiset<std::string> menu = named();
    for (const char* id :
         {"play", "language", "language-close", "language:German", "panel language"})
        EXPECT_EQ(menu.count(id), 1u) << id;

    // The review card, which the platform builds, gets its names when it is shown.
    auto request = review->RequestReviewFlow();
    // The request's result is read only after this wait, as the launch needs it.
    Seconds(0.3);
    review->LaunchReviewFlow(request.Result());
    std::multiset<std::string> card = named();
    for (const char* id : {"review-submit", "review-close", "review-star:3", "panel review"})
        EXPECT_EQ(card.count(id), 1u) << id;
    EXPECT_EQ(Panels(), std::vector<std::string>{"review"});
    Click("review-close");
}

}  // namespace
}  // namespace Velmora::Tessaly
