// The invariants of --check: each one holds through play and reports a state broken by hand,
// naming itself.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "board/game_board.h"
#include "core/game_session.h"
#include "core/game_stats.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "scenes/piece_templates.h"

namespace {

namespace T = Velmora::Tessaly;
namespace sim = tessaly_app::sim;

// Plays a headless session with its checks on, damages the state between two frames, and reads
// which invariant the next frame throws. Run and Board send scenario commands found in the
// simulator's registry; Broken steps one frame and turns a violation into its name, leaving the
// text in detail. The score and totalPieces are judged against earlier frames, so a test runs a
// sound frame before it lowers either of them. The members are public because the case table's
// lambdas, which lie outside the class, reach into the session.
class InvariantsTest : public ::testing::Test {
  public:
    void SetUp() override {
        // Checks go on before the scene loads, so no frame of a test runs without them.
        session.EnableChecks();
        ASSERT_TRUE(session.Start());
    }

    // A fatal assertion needs a void function, and it leaves only this helper: the calling test
    // goes on after an unknown command.
    void Run(const sim::Json& line) {
        const sim::Command* command = sim::FindCommand(line["cmd"].get<std::string>());
        ASSERT_NE(command, nullptr);
        command->run(session, line);
    }
    // One string for each row of tiles: a digit is a piece of that level, a dot a free tile.
    void Board(std::vector<std::string> rows) { Run({{"cmd", "board"}, {"rows", rows}}); }

    // The name of the invariant the next frame breaks, or "" when every one holds.
    std::string Broken() {
        // Only a violation is caught; another exception escapes and fails the test. When nothing
        // breaks, detail keeps its earlier text.
        try {
            session.Frame();
        } catch (const sim::InvariantViolation& v) {
            detail = v.detail;
            return v.invariant;
        }
        return "";
    }

    // Clones the generator's own prefab. With a null parent the piece hangs under no tile, which
    // is itself a broken state.
    engine::GameObject& NewPiece(engine::GameObject* parent) {
        return session.engine().Instantiate(session.generator().gamePiecePrefab, {540, 300, 0},
                                            parent);
    }

    // Declared first so that it also captures what the app and the session log while they are
    // built, and outlives both.
    engine::LogCapture log;
    engine::HeadlessBackend backend;
    tessaly_app::GameApp app{backend, {}};
    // Borrows the backend and the app, so it must stay declared after them: members are destroyed
    // in reverse order.
    sim::SimSession session{backend, app, nullptr};
    std::string detail;
};

TEST_F(InvariantsTest, HoldThroughDropsMergesAndAClearedRestart) {
    Board({"11...", ".....", ".....", ".....", "....."});
    Run({{"cmd", "offer"}, {"single", 1}});
    // The offered 1 lands beside the ones at (0, 0) and (0, 1). Three in a row merge into a single
    // level two on the tile of the drop.
    Run({{"cmd", "drag"}, {"from", "offer"}, {"to", {0, 2}}});
    Run({{"cmd", "wait"}, {"seconds", 2}});
    EXPECT_EQ(session.board().GetTileAt(0, 2)->gamePiece->pieceValue, T::PieceValue::levelTwo);
    // A restart that takes every piece off the board leaves the scene as it was loaded.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (T::GamePiece* piece = session.board().GetTileAt(r, c)->gamePiece.get())
                session.engine().Destroy(&piece->gameObject());
    // The emptied board, the score and the Reset all change between two frames, so the next check
    // meets a finished restart and not half of one.
    T::GameStats::Instance().playerScore = 0;
    session.generator().Reset();
    EXPECT_EQ(Broken(), "");
    // A violation that shows only later would throw out of this call and fail the test.
    session.Frames(120);
}

// Each case breaks one property by hand, as a fault of the game would.
struct BrokenCase {
    const char* what;
    // Runs between two frames, after a frame that found the state sound.
    std::function<void(InvariantsTest&)> breakIt;
    // Compared whole with the violation's name.
    const char* invariant;
    // Needs only to occur within the violation's text, so a case can leave out the parts that
    // vary.
    const char* detail;
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the bytes of
// the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

// The fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BrokenStates : public InvariantsTest, public ::testing::WithParamInterface<BrokenCase> {};

const char* kPieces = "every piece lies in one place";

const BrokenCase kCases[] = {
    {"a second piece on an occupied tile",
     [](InvariantsTest& t) {
         // The board has put a 1 on (0, 0). Only the parent changes here, so the tile's gamePiece
         // still names the first piece while two hang under it.
         t.NewPiece(nullptr).SetParent(&t.session.board().GetTileAt(0, 0)->gameObject(), true);
     },
     kPieces, "tile (0, 0) holds a second piece"},
    {"a piece that lies nowhere", [](InvariantsTest& t) { t.NewPiece(nullptr); }, kPieces,
     "a piece lies on no tile, not on offer and in no merge: GamePiece"},
    {"a tile that holds the piece on offer",
     [](InvariantsTest& t) {
         // Only the tile's pointer changes: the piece itself stays under the starting tile, so
         // pointer and place disagree.
         t.session.board().GetTileAt(4, 4)->gamePiece =
             t.session.Offer()->GetComponent<T::GamePiece>();
     },
     kPieces, "tile (4, 4) holds a piece that lies at Canvas/OfferArea/StartingTile/"},
    {"two pieces on offer",
     [](InvariantsTest& t) { t.session.generator().DealSinglePiece(T::PieceValue::levelOne); },
     kPieces, "2 pieces are on offer at once"},
    {"a power-up on the board",
     [](InvariantsTest& t) {
         t.session.engine().Instantiate(T::PowerupTemplate(T::PowerupType::Bomb), {540, 900, 0},
                                        &t.session.board().GetTileAt(2, 2)->gameObject());
     },
     kPieces, "a power-up lies outside the power-up tile and the bomb holder"},
    {"the score falling", [](InvariantsTest&) { T::GameStats::Instance().playerScore -= 10; },
     "the score never falls within a game", "the score fell from 20 to 10 with no restart"},
    {"totalPieces falling",
     [](InvariantsTest&) { engine::Instance<T::GameSession>()->totalPieces -= 1; },
     "totalPieces never falls except at a restart", "with no restart"},
    {"a restart that leaves a piece on the board",
     [](InvariantsTest& t) { t.session.generator().Reset(); }, "nothing outlives its game",
     "left over: Canvas/BackgroundPanel/GameBoardPanel/TileRow1Column1/GamePiece"},
    {"a second DoubleCheck",
     [](InvariantsTest& t) {
         T::GameBoard& board = t.session.board();
         // Marked as merging before the routines start, so that both find a merge under way and
         // are still waiting when the frame is checked.
         board.GetTileAt(0, 0)->isMerging = true;
         board.StartRoutine(board.DoubleCheck());
         board.StartRoutine(board.DoubleCheck());
     },
     "at most one DoubleCheck waits", "2 DoubleCheck routines wait"},
    {"a bomb stock below 0", [](InvariantsTest& t) { t.session.extra().bombNum = -1; },
     "the tools match their counts", "the bomb stock is -1"},
    {"a bomb that waits for an empty stock",
     [](InvariantsTest& t) {
         // AddBomb puts a bomb in the holder; the stock is then set to 0 directly, which leaves
         // that bomb where it is: 1 waiting against 0.
         t.session.extra().AddBomb();
         t.session.extra().bombNum = 0;
     },
     "the tools match their counts", "1 bombs wait in the holder for a stock of 0"},
    {"a trash counter out of its steps", [](InvariantsTest& t) { t.session.extra().trashNum = 7; },
     "the tools match their counts", "the trash counter is 7"},
};

TEST_P(BrokenStates, AreReportedByTheirInvariant) {
    const BrokenCase& c = GetParam();
    Board({"11...", ".....", ".....", ".....", "....."});
    // Gives the falling score room to drop from 20 to 10. It is set before the sound frame so that
    // the frame takes 20 as the value to compare with.
    T::GameStats::Instance().playerScore = 20;
    // Proves that the board was sound beforehand, so the next violation can come only from the
    // case.
    ASSERT_EQ(Broken(), "") << c.what;
    c.breakIt(*this);
    EXPECT_EQ(Broken(), c.invariant) << c.what;
    EXPECT_NE(detail.find(c.detail), std::string::npos) << c.what << ": " << detail;
}

INSTANTIATE_TEST_SUITE_P(Invariants, BrokenStates, ::testing::ValuesIn(kCases));

TEST_F(InvariantsTest, TheReportNamesTheInvariantTheFrameAndTheState) {
    Board({"2....", ".....", ".....", ".....", "....."});
    T::GameStats::Instance().playerScore = 50;
    // Records 50; without this frame the check would never have seen the higher score.
    session.Frame();
    T::GameStats::Instance().playerScore = 40;
    try {
        session.Frame();
        // Reached only when the frame does not throw.
        FAIL() << "the fall of the score went unseen";
    } catch (const sim::InvariantViolation& v) {
        std::ostringstream err;
        sim::ReportViolation(v, "in game 1 (seed 1)", err);
        std::string text = err.str();
        // The count is read after the throw, so the report must name the very frame that broke.
        EXPECT_NE(text.find("invariant \"the score never falls within a game\" broken in game 1 "
                            "(seed 1) at frame " +
                            std::to_string(session.engine().time().frameCount)),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("the score fell from 50 to 40"), std::string::npos) << text;
        EXPECT_NE(text.find("\"board\":[\"2....\""), std::string::npos) << text;
        EXPECT_NE(text.find("\"score\":40"), std::string::npos) << text;
    }
}

TEST_F(InvariantsTest, SetUpCommandsAndANewSceneTakeNewBaselines) {
    // `board` lowers totalPieces to its largest stamp; that is set-up, not play.
    engine::Instance<T::GameSession>()->totalPieces = 40;
    // Makes 40 the value to compare with. The board command then brings it down to 1, which would
    // count as a fall if commands did not renew it.
    session.Frame();
    Board({"1....", ".....", ".....", ".....", "....."});
    EXPECT_EQ(T::GeneratePieces::totalPieces(), 1);
    EXPECT_EQ(Broken(), "");
    // A fresh scene is a new game: its score starts again at 0.
    T::GameStats::Instance().playerScore = 500;
    session.Frame();
    // Starting again replaces the scene, so the drop from 500 must not count as a fall within one
    // game.
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(Broken(), "");
}

TEST_F(InvariantsTest, LeavingForTheMainMenuAndComingBackIsANewGame) {
    T::GameStats::Instance().playerScore = 90;
    // Lets the checks see 90, so that the later reset to 0 is a real drop.
    session.Frame();
    Run({{"cmd", "click"}, {"on", "options"}});
    Run({{"cmd", "click"}, {"on", "main-menu"}});  // the interface sets the score back to 0
    EXPECT_EQ(Broken(), "");
    ASSERT_EQ(session.engine().sceneName(), "MainMenu");
    // Keeps the checks running on the menu for a while; a violation there would throw out of this
    // call.
    session.Frames(30);
    Run({{"cmd", "click"}, {"on", "play"}});
    EXPECT_EQ(Broken(), "");
    EXPECT_EQ(session.engine().sceneName(), "GameScene");
    session.Frames(30);
}

}  // namespace
