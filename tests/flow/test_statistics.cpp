// The statistics over games and relaunches, their reset, and what the game-over panel tells of
// the game that has just ended.
#include <gtest/gtest.h>

#include "core/game_stats.h"
#include "flow/game_over.h"
#include "flow/hints.h"
#include "flow/statistics.h"
#include "flow/stats_panel.h"
#include "platform/instance.h"
#include "platform/prefs.h"
#include "platform/rect_transform.h"
#include "platform/temp_dir.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

// Full once the merged piece of "111" stands at (0, 2); no group of three touches.
const BoardRows kAroundTheMerge = {"34.43", "43434", "34343", "43434", "34343"};

class Statistics : public GameFixture {
  protected:
    Statistics() {
        backend.SetScreenSize(360, 640);
        beforeLoad = [this](engine::Engine& e) {
            e.SetPrefs(std::make_unique<engine::Prefs>(dir / "store.sqlite3"));
            e.prefs().SetInt("AutoShowRate", 1);
            Hints::MarkAllSeen(e.prefs());
        };
    }
    // One merge ("111" at the top), then the board fills and the game ends with score points.
    void OneMergeThenFull(int score) {
        PlaceBoard({"111"});
        board().MatchAndClear();
        Seconds(1);
        PlaceBoard(kAroundTheMerge, 100);
        GameStats::Instance().playerScore = score;
        board().MatchAndClear();
        ASSERT_TRUE(engine::Instance<GameOver>()->gameIsOver);
        Seconds(0.4);
    }
    // A cascade of two passes: "111" rises to a two at (0, 2) beside two twos.
    void ChainOfTwo() {
        PlaceBoard({"111", "..22"});
        board().MatchAndClear();
        Seconds(2);
        ASSERT_EQ(Board()[1], "...3.") << "the two rose again, onto the latest placed";
    }
    PlayStatistics Now() const { return engine::Instance<StatsPanel>()->Current(); }
    std::string Shown(StatsPanel::Figure f) const {
        return engine::Instance<StatsPanel>()->values[f]->text;
    }
    engine::testing::TempDir dir;
};

TEST_F(Statistics, GamesAddUpAndOutliveARelaunchAndTheResetKeepsTheBestScore) {
    Seconds(3);  // played before the first game ends
    OneMergeThenFull(12345);
    PlayStatistics s = Now();
    EXPECT_EQ(s.gamesPlayed, 1);
    EXPECT_EQ(s.bestScore, 12345);
    EXPECT_EQ(s.highestLevel, 4) << "the board's highest piece";
    EXPECT_EQ(s.merges, 1);
    EXPECT_EQ(s.longestChain, 1);
    EXPECT_GE(s.secondsPlayed, 4);
    Seconds(5);  // the game-over panel is up: not played time
    EXPECT_EQ(Now().secondsPlayed, s.secondsPlayed);

    Click("restart");
    Frames(30);
    ChainOfTwo();
    GameStats::Instance().playerScore = 100;
    Click("options");
    Click("settings-restart");  // ends the game as a game over
    Frames(2);

    SetUp();  // the program starts again on the same store
    s = Now();
    EXPECT_EQ(s.gamesPlayed, 2);
    EXPECT_EQ(s.bestScore, 12345);
    EXPECT_EQ(s.AverageOfRecent(), (12345 + 100 + 1) / 2);
    EXPECT_EQ(s.merges, 3);
    EXPECT_EQ(s.longestChain, 2);
    EXPECT_EQ(s.bombsUsed, 0);

    Click("options");
    Click("stats");
    EXPECT_EQ(Panels(), std::vector<std::string>{"stats"});
    EXPECT_EQ(Shown(StatsPanel::BestScore), "12,345") << "the device's grouping";
    EXPECT_EQ(Shown(StatsPanel::AverageScore), "6,223");
    EXPECT_EQ(Shown(StatsPanel::GamesPlayed), "2");
    EXPECT_EQ(Shown(StatsPanel::TimePlayed).substr(0, 5), "0:00:");

    Click("stats-reset");
    EXPECT_EQ(Now().gamesPlayed, 2) << "nothing goes before the confirmation";
    Click("stats-reset-confirm");
    s = Now();
    EXPECT_EQ(s.gamesPlayed, 0);
    EXPECT_EQ(s.bestScore, 0);
    EXPECT_EQ(s.merges, 0);
    EXPECT_TRUE(s.recentScores.empty());
    EXPECT_EQ(Shown(StatsPanel::BestScore), "0");
    EXPECT_EQ(engine->prefs().GetInt("TopScore"), 12345);
    engine::Prefs reader(dir / "store.sqlite3");
    EXPECT_FALSE(reader.HasKey("StatsGamesPlayed")) << "the reset is saved";
    Click("stats-close");
    EXPECT_TRUE(Panels().empty());
}

// The desktop runs no frame while nothing moves: the next frame comes after the whole wait, of
// which the game's clock plays at most a few seconds; the real time is what was played.
TEST_F(Statistics, TimePlayedIsTheRealTimeInFrontUntilFiveIdleMinutes) {
    Frames(1);
    int played = Now().secondsPlayed;
    auto after = [&](double realSeconds) {
        engine->Frame(1.0f / 60, realSeconds);
        const int added = Now().secondsPlayed - played;
        played += added;
        return added;
    };
    EXPECT_EQ(after(120), 120) << "two minutes of thought with the game open";
    EXPECT_EQ(after(600), 180) << "idle for five minutes since the scene opened: no more";
    EXPECT_EQ(after(60), 0) << "still idle";

    Press({2, 320});  // a press on the backdrop does nothing but says the player is back
    Release({2, 320});
    Frames(1);
    EXPECT_EQ(after(45), 45);
    engine->input().QueueKey("x");
    Frames(1);
    EXPECT_EQ(after(400), 300) << "a key starts the five minutes again";

    engine->SetApplicationPaused(true);  // the time away never reaches the game as a frame
    engine->SetApplicationPaused(false);
    EXPECT_EQ(after(100), 100) << "bringing the game back to the front is the player's doing";

    EXPECT_EQ(after(30), 30);
    engine->Quit();  // as the program ends: the store is saved, then the scene goes
    SetUp();
    EXPECT_EQ(Now().secondsPlayed, played) << "the last seconds outlive the program";
}

TEST_F(Statistics, TheRecentScoresKeepTwentyAndADamagedListLosesOnlyItsBadEntries) {
    engine::Prefs prefs;
    PlayStatistics s;
    for (int i = 1; i <= 25; ++i)
        s.AddGame(i * 10, 1, {});
    EXPECT_EQ(s.recentScores.size(), 20u);
    EXPECT_EQ(s.AverageOfRecent(), 155) << "games 6 to 25";
    s.Store(prefs);
    EXPECT_EQ(PlayStatistics::Load(prefs).recentScores, s.recentScores);

    prefs.SetString("StatsRecentScores", "10,x,-5,30");
    EXPECT_EQ(PlayStatistics::Load(prefs).recentScores, (std::vector<int>{10, 30}));
    EXPECT_EQ(Errors("Statistics: left out damaged entries of the recent scores: 10,x,-5,30"), 1);
    EXPECT_EQ(FormatDuration(3 * 3600 + 4 * 60 + 5), "3:04:05");

    // The panel's figures, read again and again (the page's state hook reads them at every
    // call), say the damage once.
    engine::PlayerPrefs().SetString("StatsRecentScores", "7,?,8");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Now().recentScores, (std::vector<int>{7, 8}));
    EXPECT_EQ(Errors("Statistics: left out damaged entries of the recent scores: 7,?,8"), 1);
}

TEST_F(Statistics, TheGameOverTellsANewBestTheRecordAndShowsTheFinalBoard) {
    OneMergeThenFull(500);
    GameOver& over = *engine::Instance<GameOver>();
    EXPECT_TRUE(over.newBest->activeSelf());
    EXPECT_EQ(over.playerScore->text, "500") << "plain digits";
    EXPECT_EQ(over.levelValue->text, "4");
    EXPECT_EQ(over.mergesValue->text, "1");
    EXPECT_EQ(over.chainValue->text, "1");

    Click("gameover-look");
    Seconds(0.4);
    EXPECT_TRUE(over.lookingAtBoard);
    EXPECT_GT(over.window->transform().anchoredPosition.x, 700);
    const float windowLeft = over.window->transform().GetWorldCorners()[0].x;
    for (int row = 0; row < 5; ++row)
        EXPECT_LE(tile(row, 4).transform().GetWorldCorners()[2].x, windowLeft)
            << "the window aside leaves the last column of row " << row << " in sight";
    EXPECT_EQ(Object("GameOverBackdrop").GetComponent<engine::Image>()->color.a, 0);
    EXPECT_EQ(Panels(), std::vector<std::string>{"gameover"});
    Tap(tile(2, 2).gameObject());  // any tap brings the panel back
    Seconds(0.4);
    EXPECT_FALSE(over.lookingAtBoard);
    EXPECT_EQ(over.window->transform().anchoredPosition.x, 0);
    EXPECT_EQ(Board()[2], "34343") << "the tap reached no tile";

    Click("restart");
    Frames(30);
    OneMergeThenFull(20);
    EXPECT_FALSE(over.newBest->activeSelf()) << "20 is below the best of 500";
    EXPECT_EQ(over.mergesValue->text, "1") << "each game counts its own";
}

// Two copies of the game on one store: a copy that read older figures never sets the stored ones
// back when it saves its own.
TEST(StatisticsShared, AStaleCopyNeverSetsTheFiguresBack) {
    engine::testing::TempDir dir;
    const auto file = dir / "store.sqlite3";
    engine::Prefs stale(file);  // started first: reads no figures
    PlayStatistics fresh;
    {
        engine::Prefs other(file);
        fresh = PlayStatistics::Load(other);
        fresh.gamesPlayed = 12;
        fresh.bestScore = 4200;
        fresh.longestChain = 5;
        fresh.Store(other);
        ASSERT_TRUE(other.Save());
    }
    PlayStatistics old = PlayStatistics::Load(stale);
    old.gamesPlayed = 1;
    old.bestScore = 90;
    old.longestChain = 1;
    old.Store(stale);
    ASSERT_TRUE(stale.Save());

    engine::Prefs after(file);
    const PlayStatistics kept = PlayStatistics::Load(after);
    EXPECT_EQ(kept.gamesPlayed, 12);
    EXPECT_EQ(kept.bestScore, 4200);
    EXPECT_EQ(kept.longestChain, 5);
}

}  // namespace
}  // namespace Velmora::Tessaly
