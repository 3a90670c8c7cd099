// Scenario fields the game cannot hold are refused with a message naming the field, instead of
// being cut down to something else (a wait of no frames, a count of 1, a stamp that overflows the
// count of dealt cells on the next deal).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/sim/sim_main.h"
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "board/game_board.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "platform/headless_backend.h"
#include "platform/log.h"

namespace {

namespace sim = tessaly_app::sim;

// Feeds scenario input to the simulator at three depths: a parsed line straight to its command, a
// text stream through RunScenario, and a path through RunSim. A command refuses a value by
// throwing SimError, whose message the tests compare whole. RunScenario puts the line number
// before the reason, writes it to standard error and returns 2, while RunSim returns 1 for a
// scenario it cannot read. The first depth skips the reader, so limits on a line's bytes or keys
// show only at the second.
struct FieldCase {
    const char* line;
    const char* message;  // "" when the line is accepted
};

// Names a failing case by its scenario line.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.line;
}

class SimFields : public ::testing::TestWithParam<FieldCase> {
  protected:
    // The commands act on a loaded scene. A failed start is fatal here, so the test body is then
    // skipped.
    void SetUp() override { ASSERT_TRUE(session.Start()); }
    engine::LogCapture log;
    engine::HeadlessBackend backend;
    tessaly_app::GameApp app{backend, {}};
    sim::SimSession session{backend, app, nullptr};
};

// A format string whose single %s is the stamp of tile (0, 0), the only tile with a piece. The
// other stamps stay at 1, so the one put in is the largest.
const char* const kStamps =
    R"("rows":["1....",".....",".....",".....","....."],"ids":[[%s,1,1,1,1],[1,1,1,1,1],)"
    R"([1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1]])";

std::string Board(const char* stamp) {
    // The filled template stays under 150 characters; snprintf would cut a longer one short rather
    // than write past the end.
    char text[400];
    std::snprintf(text, sizeof text, kStamps, stamp);
    return std::string(R"({"cmd":"board",)") + text + "}";
}

// Values at a limit stand beside values past it: 1000 bombs pass, while -1 does not. 4294967297 is
// 2^32 + 1, which cut to 32 bits would pass as 1, and 4294967303 would pass as level 7. 2147483647
// fits an int, so only the range check itself can refuse it.
const FieldCase kCases[] = {
    {R"({"cmd":"wait","seconds":0.5})", ""},
    {R"({"cmd":"wait","seconds":1e12})", "field \"seconds\" must be a number from 0 to 86400"},
    {R"({"cmd":"wait","seconds":-1})", "field \"seconds\" must be a number from 0 to 86400"},
    {R"({"cmd":"bombs","count":1000})", ""},
    {R"({"cmd":"bombs","count":4294967297})",
     "field \"count\" must be a whole number from 0 to 1000"},
    {R"({"cmd":"bombs","count":2147483647})",
     "field \"count\" must be a whole number from 0 to 1000"},
    {R"({"cmd":"bombs","count":-1})", "field \"count\" must be a whole number from 0 to 1000"},
    // 64-bit numbers that an int would cut down to 1 and to [0, 2].
    {R"({"cmd":"offer","single":4294967297})", "field \"single\" must hold levels 1 to 7"},
    {R"({"cmd":"offer","pair":[1,4294967298]})", "field \"pair\" must hold levels 1 to 7"},
    {R"({"cmd":"drag","from":"offer","to":[4294967296,4294967298]})",
     "field \"to\" must be [row, column], each 0 to 4"},
    {R"({"cmd":"drag","from":[0,4294967296],"to":[1,1]})",
     "field \"from\" must be [row, column], each 0 to 4"},
    {R"({"cmd":"highest","level":4294967303})", "field \"level\" must hold levels 1 to 7"},
};

TEST_P(SimFields, OutOfRangeValuesAreRefused) {
    const FieldCase& c = GetParam();
    sim::Json line = sim::Json::parse(c.line);
    const sim::Command* command = sim::FindCommand(line["cmd"].get<std::string>());
    ASSERT_NE(command, nullptr);
    // Either way out is checked: a line that runs must expect the empty message, and one that
    // throws must match its text exactly.
    try {
        command->run(session, line);
        EXPECT_STREQ(c.message, "") << c.line << " was accepted";
    } catch (const sim::SimError& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenario, SimFields, ::testing::ValuesIn(kCases));

// TEST_F on this fixture runs once and has no parameter, so GetParam must not be called in it.
TEST_F(SimFields, StampsAreRefusedBeyondAMillion) {
    const sim::Command* board = sim::FindCommand("board");
    // The limit itself is accepted, and totalPieces takes on the board's largest stamp.
    board->run(session, sim::Json::parse(Board("1000000")));
    EXPECT_EQ(Velmora::Tessaly::GeneratePieces::totalPieces(), 1000000);
    try {
        // The largest 32-bit int: counting one more dealt cell would overflow it.
        board->run(session, sim::Json::parse(Board("2147483647")));
        FAIL() << "a stamp that overflows the next deal was accepted";
    } catch (const sim::SimError& e) {
        EXPECT_STREQ(e.what(),
                     "field \"ids\" must be 5 lists of 5 whole numbers from 0 to 1000000");
    }
}

TEST_F(SimFields, NoBombWaitsOnceTheStockIsSetToZero) {
    const sim::Command* bombs = sim::FindCommand("bombs");
    bombs->run(session, sim::Json::parse(R"({"cmd":"bombs","count":2})"));
    session.Frame();
    // A stock of 2 still shows a single bomb: the holder has one waiting at a time.
    ASSERT_EQ(session.extra().holder->childCount(), 1);
    bombs->run(session, sim::Json::parse(R"({"cmd":"bombs","count":0})"));
    // The holder is judged after a full frame, not straight after the command.
    session.Frame();
    EXPECT_EQ(session.extra().holder->childCount(), 0) << "a bomb waits for an empty stock";
}

TEST_F(SimFields, NoPieceIsDealtWhileTheBoardMerges) {
    auto run = [&](const char* text) {
        sim::Json line = sim::Json::parse(text);
        sim::FindCommand(line["cmd"].get<std::string>())->run(session, line);
    };
    run(R"({"cmd":"board","rows":["11...",".....",".....",".....","....."]})");
    run(R"({"cmd":"offer","single":1})");
    run(R"({"cmd":"drag","from":"offer","to":[0,2]})");
    // Without a merge under way the refusal below would prove nothing, so this is fatal.
    ASSERT_TRUE(session.board().AreTilesMerging());
    try {
        run(R"({"cmd":"offer","single":3})");
        FAIL() << "a piece was dealt during a merge";
    } catch (const sim::SimError& e) {
        EXPECT_STREQ(e.what(), "the board is merging; deal once it is at rest");
    }
    // Gives the merge time to finish; the next line makes sure that it did.
    session.Wait(3);
    ASSERT_FALSE(session.board().AreTilesMerging());
    run(R"({"cmd":"offer","single":3})");  // at rest it deals again
}

// Lines the reader refuses, with the line number and exit code 2, instead of reading part of
// them or stalling on them.
TEST_F(SimFields, HostileLinesAreRefusedWithTheirNumber) {
    std::string manyKeys = R"({"cmd":"state")";
    // 60000 short keys come to about 649,000 bytes, below the limit of 1048576, so it is the
    // number of keys that gets the line refused and not its length.
    for (int i = 0; i < 60000; ++i)
        manyKeys += ",\"k" + std::to_string(i) + "\":1";
    manyKeys += "}";
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {std::string("{\"cmd\":\"state\"}\n{\"cmd\":\"wait\",\"seconds\":1}\0junk\n", 48),
         "tessaly sim: line 2: holds a NUL byte"},
        {"\n" + manyKeys + "\n", "tessaly sim: line 2: more than 1000 keys"},
        {std::string(2 << 20, ' ') + "\n", "tessaly sim: line 1: longer than 1048576 bytes"},
        // A NUL inside a text is shown escaped, never cutting the message short.
        {"{\"cmd\":\"click\",\"on\":\"trash\\u0000x\"}\n",
         "tessaly sim: line 1: click: no control \"trash\\u0000x\" in the scene"},
        {"{\"cmd\":\"st\\u0000ate\"}\n", "tessaly sim: line 1: unknown command \"st\\u0000ate\""},
        // Numbers the reader cannot hold: what is wrong with them, and where.
        {"{\"cmd\":\"wait\",\"seconds\":1e400}\n",
         "tessaly sim: line 1: not a JSON object: \"seconds\": 1e400 is a number beyond what a "
         "double holds"},
        {"{\"cmd\":\"wait\",\"seconds\":" + std::string(100000, '7') + "}\n",
         "tessaly sim: line 1: not a JSON object: \"seconds\": "
         "777777777777777777777777\xE2\x80\xA6 (100000 characters) is a number beyond what a "
         "double holds"},
        {"{\"cmd\":\"wait\",\"seconds\":NaN}\n",
         "tessaly sim: line 1: not a JSON object: \"seconds\": NaN is not a JSON value (at byte "
         "25)"},
    };
    // All cases share one session, so a refused input must leave it fit to read the next.
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        ::testing::internal::CaptureStderr();
        const int code = tessaly_app::sim::RunScenario(in, session);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.message;
        // The whole output is compared: one message, one newline, and nothing from the lines
        // before it.
        EXPECT_EQ(err, std::string(c.message) + "\n");
    }
}

TEST(SimScenarioFile, AFolderGivenAsTheScenarioIsAnError) {
    tessaly_app::SimOptions options;
    // On Linux a folder can be opened for reading and fails only at the read, so a check of the
    // opening alone would take it for an empty scenario.
    options.scenario = std::filesystem::temp_directory_path().string();
    ::testing::internal::CaptureStderr();
    const int code = tessaly_app::RunSim(options);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // 1 means that the scenario could not be read, as against 2 for a line that was refused.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, "tessaly sim: cannot read " + options.scenario + "\n");
}

}  // namespace
