// How the interface shows the game's state: the best-score badge, the bomb offer, the power-up
// tile, the rate panel's last row, the chosen language, and the puffs and stars of a merge.
#include <gtest/gtest.h>

#include "board/game_board.h"
#include "core/game_stats.h"
#include "flow/game_over.h"
#include "flow/interface_state.h"
#include "flow/ui_manager.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

class InterfaceLook : public GameFixture {
  protected:
    InterfaceLook() {
        // The rate prompt is tested on its own; it must not come up over a restart here.
        beforeLoad = [](engine::Engine& e) { e.prefs().SetInt("AutoShowRate", 1); };
    }
    float Alpha(std::string_view name) {
        return Object(name).GetComponent<engine::Graphic>()->DrawAlpha();
    }
    // The object's rectangle in canvas units from its parent's centre: left and right edges.
    static std::pair<float, float> Edges(const engine::GameObject& obj) {
        const engine::RectTransform& t = obj.transform();
        return {t.anchoredPosition.x - t.size().x / 2, t.anchoredPosition.x + t.size().x / 2};
    }
};

TEST_F(InterfaceLook, TheBestScoreShowsFromTheFirstGameOnAndTheGameOverNamesTheBestItBeat) {
    Frames(2);
    // Before any game has scored the best-score line stays empty, as stored, and "0" stands in.
    ASSERT_EQ(engine::Instance<UIManager>()->TopScoreText->text, "");
    for (const char* part : {"BestBadge", "BestCrown", "TxtBestCaption", "BestZeroText"})
        EXPECT_GT(Alpha(part), 0.3f) << part << " is hidden before the first game ends";

    struct Game {
        int score;
        bool newBest;
        const char* previous;
    } games[] = {
        {880, true, "Previous best: 0"}, {500, false, nullptr}, {1200, true, "Previous best: 880"}};
    for (const Game& g : games) {
        PlaceBoard({"12121", "21212", "12121", "21212", "12121"});
        GameStats::Instance().playerScore = g.score;
        board().MatchAndClear();
        ASSERT_TRUE(engine::Instance<GameOver>()->gameIsOver);
        Frames(2);
        EXPECT_EQ(Object("GameOverNewBest").activeSelf(), g.newBest) << g.score;
        EXPECT_EQ(Object("GameOverPreviousBest").activeSelf(), g.newBest) << g.score;
        if (g.previous) {
            EXPECT_EQ(Object("GameOverPreviousBest").GetComponent<engine::Text>()->text,
                      g.previous);
        }
        EXPECT_EQ(Alpha("BestZeroText"), 0) << "a best score shows in its own place";
        Seconds(0.5);  // the window has slid in
        Click("restart");
        Seconds(1);
    }
    EXPECT_EQ(engine::Instance<UIManager>()->TopScoreText->text, "1200");
}

// A game can end with a bomb or a power-up waiting, since each needs an empty tile: the panel
// says so in one line, and only then.
TEST_F(InterfaceLook, TheGameOverSaysWhenABombOrPowerupWasLeftWaiting) {
    struct Case {
        const char* name;
        int bombs;
        bool powerup;
        bool note;
    } cases[] = {{"nothing waiting", 0, false, false},
                 {"a bomb in stock", 2, false, true},
                 {"a power-up in its tile", 0, true, true}};
    for (const Case& c : cases) {
        SetUp();
        Frames(2);
        if (c.bombs) {
            extra().bombNum = c.bombs;
            extra().SetBomb(c.bombs);
        }
        if (c.powerup)
            generator().GeneratePowerup();
        Frames(2);
        PlaceBoard({"12121", "21212", "12121", "21212", "12121"});
        board().MatchAndClear();
        Frames(2);
        ASSERT_TRUE(engine::Instance<GameOver>()->gameIsOver) << c.name;
        EXPECT_EQ(Object("GameOverToolsNote").activeInHierarchy(), c.note) << c.name;
    }
}

TEST_F(InterfaceLook, TheBombOfferFadesWhileTheTrashIsNotEmptyAndTheVideoCannotBeHad) {
    Frames(2);
    ASSERT_EQ(extra().bombNum, 0);
    EXPECT_EQ(Alpha("BombButton"), 1);
    EXPECT_EQ(Alpha("BombVideoBadge"), 1);
    Click("trash");  // throws the piece on offer away: the trash holds 5
    Frames(2);
    ASSERT_EQ(extra().trashNum, 5);
    EXPECT_LT(Alpha("BombButton"), 0.5f);
    EXPECT_LT(Alpha("BombVideoBadge"), 0.5f);
    extra().trashNum = 0;
    extra().SetSlider(0);
    Frames(1);
    EXPECT_EQ(Alpha("BombButton"), 1);
}

TEST_F(InterfaceLook, ThePowerupTileIsDrawnOnlyWhileAPowerupWaitsThere) {
    Frames(2);
    EXPECT_EQ(Alpha("PowerupTile"), 0);
    generator().GeneratePowerup();
    Frames(2);
    ASSERT_EQ(Object("PowerupTile").childCount(), 1);
    EXPECT_EQ(Alpha("PowerupTile"), 1);
}

TEST_F(InterfaceLook, TheRatePanelsLastRowStaysCentredWithAndWithoutTheNeverButton) {
    Frames(2);
    Click("options");
    Frames(30);
    Click("rate");  // opened by hand: no never button
    Frames(30);
    engine::GameObject& later = Object("RateLaterButton");
    engine::GameObject& never = Object("NeverButton");
    ASSERT_FALSE(never.activeSelf());
    auto alone = Edges(later);
    EXPECT_FLOAT_EQ(alone.first, -alone.second) << "later stands in the middle";

    never.SetActive(true);
    Frames(1);
    auto left = Edges(later), right = Edges(never);
    EXPECT_FLOAT_EQ(left.first, -right.second) << "the pair is centred";
    EXPECT_GT(right.first - left.second, 10) << "the two do not touch";
}

TEST_F(InterfaceLook, TheLanguagePanelMarksTheLanguageTheTextsAreIn) {
    Frames(2);
    auto face = [&](const char* language) {
        return Object("TransList").FindChild(language)->GetComponent<engine::Image>()->color;
    };
    ASSERT_EQ(InterfaceLanguage(*engine), "English");
    engine::Color chosen = face("English"), plain = face("German");
    EXPECT_FALSE(chosen == plain);
    Click("options");
    Frames(30);
    Click("language");
    Frames(30);
    Click("language:German");
    Frames(2);
    ASSERT_EQ(InterfaceLanguage(*engine), "German");
    EXPECT_TRUE(face("German") == chosen);
    EXPECT_TRUE(face("English") == plain);
}

TEST_F(InterfaceLook, AMergesPuffSwellsAndFadesAwayBeforeItGoesAndItsStarsPopOut) {
    PlaceBoard({"22...", ".....", "....."});
    PlacePiece(1, 0, PieceValue::levelTwo, 10);
    board().MatchAndClear();
    Seconds(0.3);  // the puff came at 0.25 s
    engine::GameObject* puff = tile(1, 0).gameObject().FindChild("MergePoof");
    ASSERT_TRUE(puff);
    engine::Ref<engine::GameObject> held = puff;
    auto* image = puff->GetComponent<engine::Image>();
    float early = puff->transform().localScale.x;
    EXPECT_EQ(image->DrawAlpha(), 1) << "fully there at first";
    Seconds(0.85);  // 1.15 s after the merge began: the puff's last moments
    ASSERT_TRUE(held);
    EXPECT_GT(puff->transform().localScale.x, early) << "it swells";
    EXPECT_LT(image->DrawAlpha(), 0.15f) << "it has all but faded";

    // Level three got small stars at 0.75 s: they grew out of the tile to their full size.
    engine::GameObject* stars = tile(1, 0).gameObject().FindChild("SmallStars");
    ASSERT_TRUE(stars);
    EXPECT_GT(stars->transform().localScale.x, 0.9f);
    Seconds(0.3);
    EXPECT_FALSE(held) << "the puff is gone";
}

}  // namespace
}  // namespace Velmora::Tessaly
