// "How to play": the rules screen's four cards, one at a time, from the settings and from the
// main menu, each card in the interface's language and drawn from the game's own pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/rules_screen.h"
#include "platform/instance.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using RulesScreenTest = GameFixture;

// Walks through the rules screen from the settings, checking at each step that the card's number,
// page label, title and picture agree and that the other three cards are hidden. The walk goes
// forward with the next button and ends on the last card, from which Escape leads back to the game
// with no panel open. A second test opens and closes the same panel from the main menu.
TEST_F(RulesScreenTest, TheSettingsOpenFourCardsOneAtATimeAndCloseBackToTheGame) {
    Frames(2);
    Click("options");
    Seconds(0.5);
    Click("how-to-play");
    Frames(1);
    ASSERT_EQ(Panels(), std::vector<std::string>{"rules"});
    RulesScreen& rules = *engine::Instance<RulesScreen>();
    const char* titles[] = {"HowMergeTitle", "HowToolsTitle", "HowTopTitle", "HowPowerTitle"};
    for (int card = 0; card < 4; ++card) {
        EXPECT_EQ(rules.card(), card);
        // Cards count from 0 and the label from 1, so card 0 reads 1 / 4.
        EXPECT_EQ(Object("RulesPage").GetComponent<engine::Text>()->text,
                  std::to_string(card + 1) + " / 4");
        engine::GameObject& shown = Object("RulesCard" + std::to_string(card));
        ASSERT_TRUE(shown.activeInHierarchy());
        EXPECT_EQ(shown.FindChild("RulesCardTitle")->GetComponent<engine::Text>()->text,
                  texts->GetText(titles[card]));
        EXPECT_TRUE(shown.FindChild("RulesPicture0")) << "each card is illustrated";
        for (int other = 0; other < 4; ++other) {
            if (other != card) {
                EXPECT_FALSE(Object("RulesCard" + std::to_string(other)).activeInHierarchy());
            }
        }
        // The last card is not left, because the checks after the loop need it still open.
        if (card < 3)
            Click("rules-next");
    }
    EXPECT_FALSE(Object("RulesNext").activeSelf()) << "no next after the last card";
    // The key is only queued here; the next frame handles it.
    engine->input().QueueKey("Escape");
    Frames(1);
    EXPECT_TRUE(Panels().empty()) << "Escape closed it";
}

TEST_F(RulesScreenTest, TheMainMenuOpensItToo) {
    Frames(2);
    engine->LoadSceneNow("MainMenu");
    Frames(2);
    Click("how-to-play");
    EXPECT_EQ(Panels(), std::vector<std::string>{"rules"});
    Click("rules-close");
    EXPECT_TRUE(Panels().empty());
}

}  // namespace
}  // namespace Velmora::Tessaly
