// Game over and restart through the real scene: the best score, the panel's lines, the
// start-count event and the new game in place.
#include <gtest/gtest.h>

#include "board/game_board.h"
#include "core/game_stats.h"
#include "flow/game_over.h"
#include "flow/ui_manager.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "platform/instance.h"
#include "platform/prefs.h"
#include "platform/temp_dir.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

// A full board on which no group of three touches: placing it and scanning ends the game.
const BoardRows kFullBoard = {"12121", "21212", "12121", "21212", "12121"};

class GameOverFlow : public GameFixture {
  protected:
    // Every game over captures the screen; a small screen keeps that quick. The rate prompt
    // (tested on its own) is kept from coming up over the panel on every third restart.
    GameOverFlow() {
        backend.SetScreenSize(360, 640);
        beforeLoad = [](engine::Engine& e) { e.prefs().SetInt("AutoShowRate", 1); };
    }

    // Ends the game with score points on the board's clock, as the cascade does.
    void EndGame(int score) {
        PlaceBoard(kFullBoard);
        GameStats::Instance().playerScore = score;
        board().MatchAndClear();
        ASSERT_TRUE(engine::Instance<GameOver>()->gameIsOver);
        Seconds(0.4);  // the panel slides in
    }
    engine::Prefs& prefs() { return engine->prefs(); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : analytics->Events()) {
            names.push_back(e.name);
            EXPECT_EQ(e.parameter, e.name);
            EXPECT_EQ(e.value, 1.0);
        }
        return names;
    }
    std::string ScoreLine() { return engine::Instance<UIManager>()->scoreText->text; }
    std::string BestLine() { return engine::Instance<UIManager>()->TopScoreText->text; }
    std::string PanelLine() { return engine::Instance<GameOver>()->playerScore->text; }
};

TEST_F(GameOverFlow, ANewBestScoreIsSavedAtOnceAndATieOrALowerScoreStoresNothing) {
    engine::testing::TempDir dir;
    beforeLoad = [&](engine::Engine& e) {
        e.SetPrefs(std::make_unique<engine::Prefs>(dir / "store.sqlite3"));
        e.prefs().SetInt("AutoShowRate", 1);
    };
    SetUp();
    struct Case {
        int score;
        int stored;  // "TopScore" afterwards
        const char* best;
    } cases[] = {{0, 0, ""},
                 {500, 500, "500"},
                 {500, 500, "500"},
                 {120, 500, "500"},
                 {12345, 12345, "12345"}};
    for (const Case& c : cases) {
        EndGame(c.score);
        EXPECT_EQ(prefs().GetInt("TopScore", -1), c.score == 0 ? -1 : c.stored) << c.score;
        // Another reader of the file sees the best score without any further save.
        engine::Prefs reader(dir / "store.sqlite3");
        EXPECT_EQ(reader.GetInt("TopScore", 0), c.stored) << c.score;
        EXPECT_EQ(BestLine(), c.best) << c.score;
        EXPECT_EQ(PanelLine(), std::to_string(c.score)) << c.score;
        Click("restart");
        Frames(30);
    }
}

TEST_F(GameOverFlow, ThePanelShowsPlainDigitsWhileTheRunningLineGroupsThem) {
    EndGame(12345);
    engine::Instance<UIManager>()->SetScore(12345);
    EXPECT_EQ(ScoreLine(), "12,345");
    EXPECT_EQ(PanelLine(), "12345");
    EXPECT_EQ(BestLine(), "12345");
    EXPECT_EQ(Panels(), std::vector<std::string>{"gameover"});
}

TEST_F(GameOverFlow, RestartStartsANewGameInPlace) {
    EndGame(700);
    ExtraManager& tools = *engine::Instance<ExtraManager>();
    tools.trashNum = 10;
    tools.SetSlider(10);
    tools.AddBomb();
    tools.AddBomb();
    Frames(1);
    ASSERT_EQ(tools.holder->childCount(), 1) << "a bomb waits in its holder";
    board().highestMergeLevelAchieved = 4;
    engine::Ref<engine::GameObject> oldOffer = Offer();
    ASSERT_TRUE(oldOffer) << "the generator dealt a piece that no tile can take";
    audio().Clear();

    engine::Instance<GameOver>()->Restart();
    EXPECT_EQ(Offer(), nullptr) << "the piece on offer is thrown away at once";
    EXPECT_EQ(GeneratePieces::totalPieces(), 0);
    EXPECT_EQ(audio().played().at(0).clip, "MenuButton");
    EXPECT_EQ(GameStats::Instance().playerScore, 0);
    EXPECT_EQ(ScoreLine(), "0");
    EXPECT_EQ(tools.trashNum, 0);
    EXPECT_EQ(tools.bombNum, 0);
    ASSERT_TRUE(tools.trash);
    EXPECT_FLOAT_EQ(tools.trash->value(), 0) << "the gauge follows the emptied trash";
    EXPECT_TRUE(tools.deleteTxt->activeSelf());
    EXPECT_TRUE(tools.bombBtn->activeSelf()) << "the bomb display follows the empty stock";
    EXPECT_EQ(board().highestMergeLevelAchieved, 1);
    EXPECT_EQ(PanelLine(), "Please wait...");
    EXPECT_EQ(Board(), Padded(kFullBoard)) << "the pieces go at the end of the frame";

    Frames(1);
    EXPECT_EQ(Board(), Padded({})) << "every tile is empty once the frame has ended";
    EXPECT_FALSE(oldOffer);
    ASSERT_NE(Offer(), nullptr) << "the generator deals afresh";
    EXPECT_GT(GeneratePieces::totalPieces(), 0);
    EXPECT_EQ(generator().allMergeLevelIndex, 0) << "dealt from the first list again";
    EXPECT_EQ(tools.holder->childCount(), 0) << "no bomb is left to drop on the new board";
    EXPECT_TRUE(Object("GameOverPanel").activeSelf()) << "the panel is still sliding out";
    Seconds(0.35);
    EXPECT_FALSE(Object("GameOverPanel").activeSelf());
    EXPECT_FALSE(engine::Instance<GameOver>()->gameIsOver);
    EXPECT_EQ(prefs().GetInt("TopScore", 0), 700) << "the restart leaves the best score alone";
    EXPECT_EQ(EventNames(), std::vector<std::string>{"Start0"}) << "and sends no event";
}

TEST_F(GameOverFlow, TheStartCountNamesEachEventAfterTheStoredCount) {
    EndGame(10);
    EXPECT_EQ(prefs().GetInt("Startstimes", -1), 1);
    Click("restart");
    EndGame(10);
    EXPECT_EQ(prefs().GetInt("Startstimes", -1), 2);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"Start0", "Start1"}));

    // A visit of the scene counts from 0 again; its first event is named after the last visit.
    Click("restart");
    engine::Instance<UIManager>()->Reload();
    Frames(1);
    ASSERT_EQ(engine->sceneName(), "GameScene");
    EXPECT_EQ(engine::Instance<GameOver>()->Startstimes, 0);
    EndGame(10);
    EXPECT_EQ(prefs().GetInt("Startstimes", -1), 1);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"Start0", "Start1", "Start2"}));
}

TEST_F(GameOverFlow, AFailingAnalyticsServiceWritesOneLineAndPlayGoesOn) {
    analytics->options().fail = true;
    EndGame(300);
    EXPECT_EQ(Errors(GameOver::kAnalyticsFailure), 1);
    EXPECT_FALSE(prefs().HasKey("Startstimes")) << "the steps after the failed call are skipped";
    EXPECT_EQ(prefs().GetInt("TopScore", 0), 300) << "the best score is kept all the same";
    EXPECT_EQ(PanelLine(), "300");

    analytics->options().fail = false;
    Click("restart");
    Frames(1);
    EXPECT_EQ(Board(), Padded({}));
    EndGame(10);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"Start0"}) << "no retry of the lost event";
}

TEST_F(GameOverFlow, TheSettingsRestartEndsTheGameWithoutThePanel) {
    PlaceBoard({"1.2", "21"});
    GameStats::Instance().playerScore = 480;
    Click("options");
    ASSERT_EQ(Panels(), std::vector<std::string>{"settings"});
    Click("settings-restart");
    EXPECT_EQ(prefs().GetInt("TopScore", 0), 480);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"Start0"});
    EXPECT_EQ(Board(), Padded({}));
    EXPECT_EQ(ScoreLine(), "0");
    EXPECT_EQ(BestLine(), "480");
    EXPECT_TRUE(Panels().empty()) << "the settings close and the game-over panel never opens";
}

TEST_F(GameOverFlow, ARestartInTheMiddleOfACascadeLeavesNothingOfTheOldGame) {
    // A top-level merge whose pieces are still sliding, with its clearing and its bomb pending,
    // and a puff on the receiving tile before the piece (cleared tiles show puffs too).
    PlaceBoard({"777", "2"});
    board().MatchAndClear();
    Seconds(0.1);
    Click("options");
    Click("settings-restart");
    int soundsBefore = static_cast<int>(PlayTimes("MergeBig").size());
    Seconds(1.5);
    EXPECT_EQ(Board(), Padded({})) << "the sliding pieces went with the board";
    EXPECT_EQ(GameStats::Instance().playerScore, 0) << "no old piece is credited to the new game";
    EXPECT_EQ(extra().bombNum, 0) << "the old game's clearing earns the new one no bomb";
    EXPECT_EQ(static_cast<int>(PlayTimes("MergeBig").size()), soundsBefore);
    EXPECT_FALSE(board().AreTilesMerging());
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(tile(r, c).gameObject().childCount(), 0) << r << "," << c;
}

}  // namespace
}  // namespace Velmora::Tessaly
