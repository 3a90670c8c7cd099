// What the game says of each move: the sentences of the facts in the game's language, the facts
// a drop's cascade gives (the board's own rules), and, in the real scene played by keys, each
// announcement made once and matching what the board then shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_rules.h"
#include "core/game_stats.h"
#include "flow/announcements.h"
#include "flow/hints.h"
#include "flow/move_narrator.h"
#include "flow/trans_manager.h"
#include "flow/ui_manager.h"
#include "pieces/keyboard_play.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using K = MoveFact::Kind;
using PV = PieceValue;

MoveFact Fact(K kind, int a = 0, int b = 0, int c = 0) {
    MoveFact f;
    f.kind = kind;
    switch (kind) {
        case K::Placed:
            f.level = a, f.row = b, f.column = c;
            break;
        case K::Refused:
            f.row = a - 1, f.column = b - 1;
            break;
        case K::Merged:
            f.count = a, f.level = b, f.result = c;
            break;
        case K::Cleared:
        case K::Trashed:
            f.count = a;
            break;
        case K::Dealt:
            f.level = a, f.second = b;
            break;
        case K::GameOver:
        case K::Score:
            f.score = a, f.newBest = b != 0;
            break;
        default:
            break;
    }
    return f;
}

class Announcements : public GameFixture {
  protected:
    void SetUp() override {
        // No first-game hints, but where a test asks for them.
        beforeLoad = [this](engine::Engine& e) {
            if (!hints)
                Hints::MarkAllSeen(e.prefs());
        };
        GameFixture::SetUp();
        Frames(2);
    }
    bool hints = false;
    MoveNarrator& narrator() { return *engine::Instance<MoveNarrator>(); }
    void Key(const std::string& key) {
        engine->input().QueueKey(key, false);
        Frames(1);
    }
    void FocusOn(int row, int column) {
        KeyboardPlay& keys = *engine::Instance<KeyboardPlay>();
        if (!keys.tileFocused())
            Key("ArrowUp");
        while (keys.focusedTile().row != row)
            Key(keys.focusedTile().row < row ? "ArrowDown" : "ArrowUp");
        while (keys.focusedTile().column != column)
            Key(keys.focusedTile().column < column ? "ArrowRight" : "ArrowLeft");
    }
    // The announcements made from now on.
    std::vector<std::string> Since(size_t from) const {
        const auto& said = engine::Instance<MoveNarrator>()->said();
        return {said.begin() + static_cast<std::ptrdiff_t>(std::min(from, said.size())),
                said.end()};
    }
};

TEST_F(Announcements, EachFactHasItsSentenceInTheGamesLanguage) {
    struct Case {
        MoveFacts facts;
        const char* english;
        const char* french;
    };
    const Case cases[] = {
        {{Fact(K::Placed, 3, 1, 3), Fact(K::Merged, 3, 3, 4), Fact(K::Score, 1240)},
         "3 placed at row 2, column 4. Three 3s merged into a 4. Score 1,240.",
         "3 posé en ligne 2, colonne 4. Trois pièces 3 fusionnées en un 4. Score 1,240."},
        {{Fact(K::Merged, 4, 7, 0), Fact(K::Cleared, 8), Fact(K::BombEarned)},
         "Four 7s merged and cleared their block. 8 pieces cleared. Bomb earned.",
         "Quatre pièces 7 fusionnées : leur bloc est dégagé. 8 pièces retirées. Bombe gagnée."},
        {{Fact(K::Merged, 12, 1, 2), Fact(K::Cleared, 1)},
         "12 1s merged into a 2. 1 piece cleared.",
         "12 pièces 1 fusionnées en un 2. 1 pièce retirée."},
        {{Fact(K::Refused, 5, 1)},
         "Does not fit at row 5, column 1.",
         "Ne rentre pas en ligne 5, colonne 1."},
        {{Fact(K::Refused, 0, 0)}, "Does not fit there.", "Ne rentre pas ici."},
        {{Fact(K::Dealt, 1, 2)}, "Next: a pair of 1 and 2.", "Suivante : une paire de 1 et 2."},
        {{Fact(K::Dealt, 5)}, "Next: a 5.", "Suivante : un 5."},
        {{Fact(K::GameOver, 23450, 1)},
         "Game over. Score 23,450. New best!",
         "Partie terminée. Score 23,450. Nouveau record !"},
        {{Fact(K::Trashed, 1)}, "Piece thrown away.", "Pièce jetée."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Announcement(c.facts), c.english);
    engine::Instance<TransManager>()->Changelanguage("French");
    for (const Case& c : cases)
        EXPECT_EQ(Announcement(c.facts), c.french);
    EXPECT_EQ(CellName(1, 3, 3), "Ligne 2, colonne 4 : niveau 3");
    EXPECT_EQ(CellName(1, 3, 0), "Ligne 2, colonne 4 : vide");
}

TEST_F(Announcements, ADropsFactsPlayItsCascadeWithTheBoardsRules) {
    // Two 6s beside the drop's tile make a 7 that meets two more 7s: a chain into the top level,
    // which clears its block and earns a bomb.
    rules::Cells before{};
    auto put = [&](int r, int c, int level, int stamp) { before[r][c] = {level - 1, stamp}; };
    put(0, 0, 6, 1);
    put(0, 1, 6, 2);
    put(1, 0, 7, 3);
    put(2, 0, 7, 4);
    put(2, 2, 2, 5);
    rules::Cells after = before;
    after[1][1] = {5, 9};  // a 6 dropped at (1, 1), the newest stamp
    const MoveFacts facts = MoveNarrator::DropFacts(before, after, 100);
    rules::Cells played = after;
    const rules::CascadeResult result = rules::PlayCascade(played);
    EXPECT_EQ(Announcement(facts),
              "6 placed at row 2, column 2. Three 6s merged into a 7. Three 7s merged and "
              "cleared their block. 2 pieces cleared. Bomb earned. Score " +
                  FormatGroupedNumber(100 + result.points, ",") + ".");
    EXPECT_EQ(result.bombs, 1);
}

TEST_F(Announcements, AKeyboardGameIsToldMoveByMoveOnceEach) {
    PlaceBoard({".....", ".....", "..1..", "...1.", "....."});
    const long long before = GameStats::Instance().GetPlayerScore();
    OfferSingle(PV::levelOne);
    Frames(1);
    size_t from = narrator().said().size();

    // A refused drop on a taken tile, then the drop that merges.
    FocusOn(2, 2);
    Key("Enter");
    EXPECT_EQ(Since(from), std::vector<std::string>{"Does not fit at row 3, column 3."});
    from = narrator().said().size();
    FocusOn(2, 3);
    Key("Enter");
    ASSERT_EQ(Since(from).size(), 1u);
    const std::string move = Since(from)[0];
    EXPECT_EQ(move.rfind("1 placed at row 3, column 4. Three 1s merged into a 2. Score ", 0), 0u)
        << move;

    // Once the merge is done the board and score are what was said; the next deal is told once.
    Seconds(2);
    EXPECT_EQ(Board()[2], "...2.");
    EXPECT_EQ(move, "1 placed at row 3, column 4. Three 1s merged into a 2. Score " +
                        FormatGroupedNumber(GameStats::Instance().GetPlayerScore(), ",") + ".");
    EXPECT_GT(GameStats::Instance().GetPlayerScore(), before);
    std::vector<std::string> later = Since(from + 1);
    ASSERT_EQ(later.size(), 1u) << "the deal, and nothing else: "
                                << ::testing::PrintToString(later);
    EXPECT_EQ(later[0].rfind("Next: ", 0), 0u) << later[0];

    // The trash, and a full board's end.
    from = narrator().said().size();
    Key("t");
    Frames(1);
    EXPECT_EQ(Since(from).front(), "Piece thrown away.");
    PlaceBoard({"12121", "21212", "12121", "21212", "1212."}, 100);
    OfferSingle(PV::levelThree);
    Frames(1);
    FocusOn(4, 4);
    from = narrator().said().size();
    Key("Enter");
    Seconds(3);
    std::vector<std::string> end = Since(from);
    ASSERT_GE(end.size(), 2u);
    EXPECT_EQ(end.front().rfind("3 placed at row 5, column 5. Score ", 0), 0u) << end.front();
    // The first game of a new install beats the best score of none.
    const std::string over = "Game over. Score " +
                             FormatGroupedNumber(GameStats::Instance().GetPlayerScore(), ",") +
                             ". New best!";
    EXPECT_EQ(end.back(), over) << "said once, and last: " << ::testing::PrintToString(end);
    EXPECT_EQ(std::count(end.begin(), end.end(), over), 1);
}

TEST_F(Announcements, AHintIsSaidOnceWhenItShows) {
    hints = true;
    SetUp();
    Seconds(1);
    const auto& said = narrator().said();
    ASSERT_EQ(engine::Instance<Hints>()->ShowingName(), std::string("drag"));
    EXPECT_EQ(std::count(said.begin(), said.end(), "Drag the piece onto the board"), 1)
        << ::testing::PrintToString(said);
    Seconds(1);
    EXPECT_EQ(std::count(said.begin(), said.end(), "Drag the piece onto the board"), 1);
}

}  // namespace
}  // namespace Velmora::Tessaly
