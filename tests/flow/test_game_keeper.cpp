// The game kept in the store: written at rest, resumed on a new engine exactly where it stood
// (and dealing on as the uninterrupted game), damaged texts set aside, gone at a game over and
// at a reload.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/game_stats.h"
#include "flow/game_keeper.h"
#include "flow/game_over.h"
#include "flow/stats_panel.h"
#include "flow/ui_manager.h"
#include "platform/instance.h"
#include "scenes/piece_templates.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

class Keeper : public GameFixture {
  protected:
    engine::Prefs& prefs() { return engine->prefs(); }
    GameKeeper& keeper() { return *engine::Instance<GameKeeper>(); }

    // Runs frames until the game is at rest or over.
    void Settle() {
        for (int i = 0; i < 600 && !keeper().AtRest() && !engine::Instance<GameOver>()->gameIsOver;
             ++i)
            Frames(1);
    }

    // Plays up to n moves the same way every time: the offer at its turn where the look-ahead
    // likes it best. Returns the moves made before the game ended.
    int Play(int n) {
        int moves = 0;
        for (; moves < n; ++moves) {
            Settle();
            if (engine::Instance<GameOver>()->gameIsOver || !Offer())
                break;
            engine::GameObject* grab = Offer();
            bool pair = false;
            int levels[2] = {0, 0};
            if (TwoPiece* two = Offer()->GetComponent<TwoPiece>()) {
                grab = two->piece1.get();
                pair = true;
                levels[1] = ToIndex(two->piece2->GetComponent<GamePiece>()->pieceValue);
            }
            levels[0] = ToIndex(grab->GetComponent<GamePiece>()->pieceValue);
            // The spot whose cascade leaves the most room, then earns the most; the first on a tie.
            rules::Cells cells = board().Values();
            std::optional<BoardCoord> spot;
            int best = -1;
            for (int r = 0; r < 5; ++r)
                for (int c = 0; c < 5; ++c) {
                    if (!rules::CanPlace(cells, r, c) ||
                        (pair && !rules::CanPlace(cells, r, c + 1)))
                        continue;
                    rules::Cells after = cells;
                    after[r][c] = {levels[0], 1000};
                    if (pair)
                        after[r][c + 1] = {levels[1], 1001};
                    rules::CascadeResult result = rules::PlayCascade(after);
                    int empty = 0;
                    for (const auto& line : after)
                        for (const rules::Cell& cell : line)
                            empty += cell.empty();
                    int value = empty * 1000 + result.points;
                    if (value > best) {
                        best = value;
                        spot = BoardCoord{r, c};
                    }
                }
            if (!spot)
                break;
            DragObject(*grab, TileCentre(spot->row, spot->column));
        }
        Settle();
        return moves;
    }
    bool PlayMoves(int n) { return Play(n) == n; }

    // Starts over on a fresh engine whose store holds only these keys.
    void Reopen(std::string saved, std::function<void(engine::Prefs&)> more = nullptr) {
        beforeLoad = [saved, more](engine::Engine& e) {
            e.prefs().SetString(GameKeeper::kKey, saved);
            if (more)
                more(e.prefs());
        };
        SetUp();
    }
};

TEST_F(Keeper, AResumedGameStandsWhereItWasSavedAndPlaysOnAsTheUninterruptedGame) {
    ASSERT_TRUE(PlayMoves(12));
    ASSERT_TRUE(prefs().HasKey(GameKeeper::kKey)) << "written at rest after the moves";
    std::string saved = prefs().GetString(GameKeeper::kKey);
    EXPECT_EQ(saved, ToText(keeper().Capture()));
    BoardRows savedBoard = Board();
    int savedScore = GameStats::Instance().playerScore;
    int savedBombs = extra().bombNum;
    int moves = Play(40);
    ASSERT_GT(moves, 15) << "the game goes on well past the save";
    BoardRows finalBoard = Board();
    int finalScore = GameStats::Instance().playerScore;

    Reopen(saved);
    audio().Clear();
    Frames(1);
    EXPECT_TRUE(keeper().resumed());
    EXPECT_EQ(Board(), savedBoard);
    EXPECT_EQ(GameStats::Instance().playerScore, savedScore);
    EXPECT_EQ(engine::Instance<UIManager>()->scoreText->text, FormatGroupedNumber(savedScore, ","));
    EXPECT_EQ(extra().bombNum, savedBombs);
    EXPECT_EQ(ToText(keeper().Capture()), saved) << "no new deal, nothing changed";
    EXPECT_EQ(audio().Count("GamePieceDropped") + audio().Count("MergeSmall"), 0);
    EXPECT_EQ(Play(40), moves);
    EXPECT_EQ(Board(), finalBoard);
    EXPECT_EQ(GameStats::Instance().playerScore, finalScore);
}

TEST_F(Keeper, ATurnedPairAndAWaitingPowerupComeBackAsTheyWere) {
    Settle();
    OfferPair(PieceValue::levelOne, PieceValue::levelThree);
    Frames(1);
    Tap(*Offer()->GetComponent<TwoPiece>()->piece1);  // turn 270
    generator().powerupPrefab = PowerupTemplate(PowerupType::ClearColumn);
    generator().GeneratePowerup();
    extra().AddBomb();
    FillTheTrash();
    OfferPair(PieceValue::levelOne, PieceValue::levelThree);
    Frames(1);
    Tap(*Offer()->GetComponent<TwoPiece>()->piece1);
    Frames(2);
    ASSERT_TRUE(keeper().SaveNow() || prefs().HasKey(GameKeeper::kKey));
    std::string saved = prefs().GetString(GameKeeper::kKey);
    std::optional<SavedGame> game = FromText(saved, nullptr);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->offer, SavedGame::Offer::Pair);
    EXPECT_EQ(game->offerTurn, 270);
    EXPECT_EQ(game->powerup, static_cast<int>(PowerupType::ClearColumn));
    EXPECT_EQ(game->trashNum, 10);
    EXPECT_EQ(game->bombNum, 1);

    Reopen(saved);
    Frames(1);
    EXPECT_EQ(ToText(keeper().Capture()), saved);
    EXPECT_EQ(extra().holder->childCount(), 1) << "the bomb waits in its holder";
    // The pair lies turned: dropped by piece1 on (1, 1), piece2 lands below it.
    DragObject(*Offer()->GetComponent<TwoPiece>()->piece1, TileCentre(1, 1));
    Frames(1);
    EXPECT_EQ(Board()[1], ".1...");
    EXPECT_EQ(Board()[2], ".3...");
}

struct Damaged {
    const char* name;
    std::string text;
    const char* what;
};

class DamagedSave : public Keeper, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedSave, IsSetAsideWithOneLineAndANewGameStartsWithTheRestOfTheStoreIntact) {
    const Damaged& c = GetParam();
    Reopen(c.text, [](engine::Prefs& p) {
        p.SetInt("TopScore", 480);
        p.SetString("userlanguage", "French");
    });
    int errors = 0;
    bool named = false;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Error) {
            ++errors;
            named = line.text.find(c.what) != std::string::npos;
        }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(named) << "the line names \"" << c.what << "\"";
    EXPECT_FALSE(keeper().resumed());
    EXPECT_EQ(prefs().GetString(GameKeeper::kSetAsideKey), c.text);
    EXPECT_EQ(prefs().GetInt("TopScore"), 480);
    EXPECT_EQ(prefs().GetString("userlanguage"), "French");
    Frames(2);
    EXPECT_EQ(Board(), Padded({}));
    EXPECT_NE(Offer(), nullptr) << "a new game deals";
    EXPECT_EQ(GameStats::Instance().playerScore, 0);
}

std::string Valid(const std::string& pieces, const std::string& rest = "") {
    return R"({"version":1,"pieces":[)" + pieces +
           R"(],"offer":{"kind":"single","levels":[2]},"powerup":-1,"trash":0,"bombs":0,)"
           R"("score":40,"highestMergeLevelAchieved":2,"totalPieces":9,)"
           R"("dealer":{"nextAt":30,"lastCount":9,"turn":0},"random":"12345")" +
           rest + "}";
}

std::string FullBoardText() {
    std::string pieces;
    for (int i = 0; i < 25; ++i)
        pieces += (i ? "," : "") + std::string(R"({"row":)") + std::to_string(i / 5) +
                  R"(,"column":)" + std::to_string(i % 5) + R"(,"level":)" +
                  std::to_string(1 + (i / 5 + i % 5) % 2) + R"(,"stamp":1})";
    return Valid(pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSave,
    ::testing::Values(
        Damaged{"NotJson", "{\"version\":1,\"pieces\":[", "not a JSON object"},
        Damaged{"UnknownVersion", R"({"version":2})", "unknown version 2"},
        Damaged{"TwoPiecesOnATile",
                Valid(R"({"row":1,"column":2,"level":3,"stamp":4},)"
                      R"({"row":1,"column":2,"level":1,"stamp":5})"),
                "two pieces on the tile at row 1, column 2"},
        Damaged{"LevelOutOfRange", Valid(R"({"row":0,"column":0,"level":8,"stamp":1})"),
                "\"level\" is 8, outside 1 to 7"},
        Damaged{"TrashCountOutOfRange",
                R"({"version":1,"pieces":[],"trash":7,"bombs":0,"score":0,)"
                R"("highestMergeLevelAchieved":1,"totalPieces":0,"powerup":-1})",
                "\"trash\" is 7"},
        Damaged{"FullBoard", FullBoardText(), "every tile holds a piece"},
        // Numbers told as they are, with where they stand.
        Damaged{
            "ScoreBeyond64Bits",
            Valid("").replace(Valid("").find("\"score\":40"), 10, "\"score\":18446744073709551615"),
            "\"score\" is 18446744073709551615, outside"},
        Damaged{"PowerupBeyond64Bits",
                Valid("").replace(Valid("").find("\"powerup\":-1"), 12,
                                  "\"powerup\":18446744073709551615"),
                "\"powerup\" is 18446744073709551615, outside -1 to 3"},
        Damaged{"NumberBeyondADouble",
                Valid("").replace(Valid("").find("\"score\":40"), 10, "\"score\":1e400"),
                "\"score\": 1e400 is a number beyond what a double holds"},
        Damaged{"StampAboveTheDealtCount", Valid(R"({"row":0,"column":0,"level":1,"stamp":10})"),
                "\"stamp\" is 10"}),
    [](const ::testing::TestParamInfo<Damaged>& info) { return std::string(info.param.name); });

// On a screen smaller than the canvas, the pieces a resume or an undo puts back are the size of
// the pieces the player dropped.
TEST_F(Keeper, PiecesPutBackOnASmallScreenAreTheSizeOfDroppedOnes) {
    backend.SetScreenSize(540, 960);
    SetUp();
    ASSERT_TRUE(PlayMoves(6));
    auto widths = [this] {
        std::vector<float> w;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                if (GamePiece* piece = tile(r, c).gamePiece.get()) {
                    auto corners = piece->transform().GetWorldCorners();
                    w.push_back(std::round(std::abs(corners[2].x - corners[0].x)));
                }
        return w;
    };
    std::vector<float> dropped = widths();
    ASSERT_FALSE(dropped.empty());
    std::string saved = prefs().GetString(GameKeeper::kKey);
    ASSERT_TRUE(PlayMoves(1));
    ASSERT_TRUE(keeper().Undo());
    Frames(1);
    EXPECT_EQ(widths(), dropped) << "after an undo";
    Reopen(saved);
    Frames(1);
    EXPECT_EQ(widths(), dropped) << "after a resume";
    backend.SetScreenSize(1080, 1920);
}

// What the game has done beyond its score (the game-over panel's merges and chain, the
// statistics' figures) follows the board through an undo and a resume.
TEST_F(Keeper, TheGamesRecordFollowsAnUndoAndAResume) {
    auto merges = [] { return GameStats::Instance().record.merges; };
    ASSERT_TRUE(PlayMoves(8));
    int before = 0;
    for (int i = 0; i < 40; ++i) {
        before = merges();
        ASSERT_TRUE(PlayMoves(1));
        if (merges() > before)
            break;
    }
    ASSERT_GT(merges(), before) << "a move that merged";
    ASSERT_TRUE(keeper().Undo());
    EXPECT_EQ(merges(), before) << "the undone merges are not counted";
    Frames(1);
    std::string saved = prefs().GetString(GameKeeper::kKey);
    Reopen(saved);
    Frames(1);
    ASSERT_TRUE(keeper().resumed());
    EXPECT_EQ(merges(), before) << "the resumed game keeps its merges";
    EXPECT_GT(GameStats::Instance().record.longestChain, 0);
}

TEST_F(Keeper, TheSampleTextIsReadWhole) {
    std::optional<SavedGame> game =
        FromText(Valid(R"({"row":4,"column":3,"level":7,"stamp":9})"), nullptr);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->cells[4][3], (rules::Cell{6, 9}));
    EXPECT_EQ(game->random, 12345u);
    EXPECT_EQ(ToText(*game), ToText(*FromText(ToText(*game), nullptr)));
}

TEST_F(Keeper, AGameOverRemovesTheSavedGame) {
    Settle();
    ASSERT_TRUE(prefs().HasKey(GameKeeper::kKey));
    PlaceBoard({"12121", "21212", "12121", "21212", "12121"});
    board().MatchAndClear();
    Frames(1);
    EXPECT_FALSE(prefs().HasKey(GameKeeper::kKey));
    Seconds(0.5);  // the panel slides in
    Click("restart");
    ASSERT_TRUE(PlayMoves(1));
    EXPECT_TRUE(prefs().HasKey(GameKeeper::kKey)) << "the new game is kept";
}

TEST_F(Keeper, AReloadRecordsTheBestScoreAndStartsANewGameWhileTheMainMenuKeepsIt) {
    ASSERT_TRUE(PlayMoves(6));
    GameStats::Instance().playerScore = 330;
    Frames(1);
    std::string saved = prefs().GetString(GameKeeper::kKey);
    engine::Instance<UIManager>()->BackToMainMenu();
    Frames(1);
    EXPECT_EQ(prefs().GetString(GameKeeper::kKey), saved);
    engine->LoadSceneNow("GameScene");
    Frames(1);
    EXPECT_TRUE(keeper().resumed());
    EXPECT_EQ(GameStats::Instance().playerScore, 330);

    engine::Instance<UIManager>()->Reload();
    Frames(2);
    EXPECT_EQ(prefs().GetInt("TopScore"), 330) << "the ended game's best score is kept";
    EXPECT_FALSE(keeper().resumed());
    EXPECT_EQ(Board(), Padded({}));
    EXPECT_EQ(GameStats::Instance().playerScore, 0);
}

}  // namespace
}  // namespace Velmora::Tessaly

namespace Velmora::Tessaly {
namespace {

// One kind of move, made on a game at rest with pieces on the board.
struct UndoCase {
    const char* name;
    std::function<void(Keeper&)> prepare;  // before the game at rest is noted
    std::function<void(Keeper&)> move;
};

class Undo : public Keeper, public ::testing::WithParamInterface<UndoCase> {
  public:
    using GameFixture::board;
    using GameFixture::Click;
    using Keeper::PlayMoves;
    using Keeper::Settle;
    void Drop(engine::GameObject& obj, int row, int column) {
        DragObject(obj, TileCentre(row, column));
    }
    void Restart() {
        Click("options");
        Seconds(0.5);
        Click("settings-restart");
    }
    engine::GameObject* Offered() { return Offer(); }
    ExtraManager& tools() { return extra(); }
    GeneratePieces& dealer() { return generator(); }
};

TEST_P(Undo, PutsTheGameBackAsItWasBeforeTheMoveOnceAndSavesIt) {
    const UndoCase& c = GetParam();
    ASSERT_TRUE(PlayMoves(6));
    c.prepare(*this);
    Settle();
    std::string before = ToText(keeper().Capture());
    int best = prefs().GetInt("TopScore");
    c.move(*this);
    Settle();
    ASSERT_NE(ToText(keeper().Capture()), before) << "the move changed the game";
    ASSERT_TRUE(keeper().CanUndo());
    Click("undo");
    Frames(1);
    EXPECT_EQ(ToText(keeper().Capture()), before);
    EXPECT_EQ(prefs().GetString(GameKeeper::kKey), before) << "an undo is saved like a move";
    EXPECT_GE(prefs().GetInt("TopScore"), best) << "the best score never falls";
    EXPECT_FALSE(keeper().CanUndo()) << "one step deep";
    Click("undo");
    Frames(1);
    EXPECT_EQ(ToText(keeper().Capture()), before);
    // The game goes on from there: the same piece can be dropped again.
    ASSERT_TRUE(PlayMoves(2));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Undo,
    ::testing::Values(
        UndoCase{"Drop", [](Keeper&) {}, [](Keeper& k) { static_cast<Undo&>(k).PlayMoves(1); }},
        UndoCase{"Trash", [](Keeper&) {}, [](Keeper& k) { static_cast<Undo&>(k).Click("trash"); }},
        UndoCase{"Bomb", [](Keeper& k) { static_cast<Undo&>(k).tools().AddBomb(); },
                 [](Keeper& k) {
                     Undo& u = static_cast<Undo&>(k);
                     u.Drop(*u.tools().holder->GetChild(0), 4, 4);
                 }},
        UndoCase{"Powerup",
                 [](Keeper& k) {
                     GeneratePieces& g = static_cast<Undo&>(k).dealer();
                     g.powerupPrefab = PowerupTemplate(PowerupType::ClearRow);
                     g.GeneratePowerup();
                 },
                 [](Keeper& k) {
                     Undo& u = static_cast<Undo&>(k);
                     rules::Cells cells = u.board().Values();
                     for (int c = 0; c < 5; ++c)
                         if (cells[0][c].empty()) {
                             u.Drop(*u.dealer().powerupTile->GetChild(0), 0, c);
                             return;
                         }
                 }},
        UndoCase{"Restart", [](Keeper&) {}, [](Keeper& k) { static_cast<Undo&>(k).Restart(); }}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

// A restart from the settings ends the game for the statistics, unless it is undone: then the
// game goes on and counts once, when it really ends.
TEST_F(Undo, ARestartUndoneCountsItsGameOnceAndARestartThatStandsCountsIt) {
    auto games = [] { return engine::Instance<StatsPanel>()->Current().gamesPlayed; };
    ASSERT_TRUE(PlayMoves(4));
    Settle();
    Restart();
    Settle();
    EXPECT_EQ(games(), 1) << "the restart ended the game";
    Click("undo");
    Frames(1);
    EXPECT_EQ(games(), 0) << "undone, it ended nothing";
    EXPECT_EQ(prefs().GetInt("StatsGamesPlayed"), 0);
    ASSERT_TRUE(PlayMoves(1));
    PlaceBoard({"12121", "21212", "12121", "21212", "12121"}, 200);
    board().MatchAndClear();
    Frames(1);
    ASSERT_TRUE(engine::Instance<GameOver>()->gameIsOver);
    EXPECT_EQ(games(), 1) << "the game ends once";
    EXPECT_EQ(engine::Instance<StatsPanel>()->Current().recentScores.size(), 1u);

    Seconds(0.5);
    Click("restart");
    Seconds(1);
    ASSERT_TRUE(PlayMoves(2));
    Restart();
    Settle();
    ASSERT_TRUE(PlayMoves(1));  // the new game's first move: the restart stands
    Settle();
    EXPECT_EQ(prefs().GetInt("StatsGamesPlayed"), 2) << "counted in the store";
    Click("undo");  // takes back the move, not the restart
    Frames(1);
    EXPECT_EQ(games(), 2);
}

TEST_F(Keeper, UndoIsRefusedWhileTheBoardMergesAndAfterAGameOver) {
    ASSERT_TRUE(PlayMoves(2));
    PlaceBoard({"11...", "....."}, 100);
    Settle();
    OfferSingle(PieceValue::levelOne);
    Settle();
    DragObject(*Offer(), TileCentre(0, 2));
    ASSERT_TRUE(board().AreTilesMerging());
    EXPECT_FALSE(keeper().CanUndo());
    std::string merging = ToText(keeper().Capture());
    EXPECT_FALSE(keeper().Undo());
    EXPECT_EQ(ToText(keeper().Capture()), merging) << "a refused undo changes nothing";
    Settle();
    EXPECT_TRUE(keeper().CanUndo()) << "at rest again, the drop can be taken back";

    PlaceBoard({"12121", "21212", "12121", "21212", "12121"}, 200);
    board().MatchAndClear();
    Frames(1);
    ASSERT_TRUE(engine::Instance<GameOver>()->gameIsOver);
    EXPECT_FALSE(keeper().CanUndo());
    EXPECT_FALSE(keeper().Undo());
    Seconds(0.5);
    Click("restart");
    Settle();
    EXPECT_FALSE(keeper().CanUndo()) << "the ended game never comes back";
}

}  // namespace
}  // namespace Velmora::Tessaly
