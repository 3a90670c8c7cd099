// Scenario fields the game cannot hold are refused with a message naming the field, instead of
// being cut down to something else (a wait of no frames, a count of 1, a stamp that overflows the
// count of dealt cells on the next deal).
#include <gtest/gtest.h>

#include <string>

#include "app/game_app.h"
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "platform/headless_backend.h"
#include "platform/log.h"

namespace {

namespace sim = tessaly_app::sim;

// Feeds single scenario commands to a started session and checks whether each is accepted or
// refused with the exact message. Lines are parsed as JSON, their command is looked up by name and
// run directly, and a refusal arrives as a SimError. The table covers plain number fields; the
// piece stamps and the bomb stock have tests of their own, since those also look at the game state
// that an accepted command leaves behind.
struct FieldCase {
    const char* line;
    const char* message;  // "" when the line is accepted
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.line;
}

class SimFields : public ::testing::TestWithParam<FieldCase> {
  protected:
    void SetUp() override {
        // Static and shared by all tests in the process, so it starts from 0 each time.
        Velmora::Tessaly::GeneratePieces::totalPieces = 0;
        ASSERT_TRUE(session.Start());
    }
    engine::LogCapture log;
    engine::HeadlessBackend backend;
    tessaly_app::GameApp app{backend, {}};
    sim::SimSession session{backend, app, nullptr};
};

// The one %s is the stamp of the tile at row 0, column 0, where the single piece lies; the other
// stamps are 1.
const char* const kStamps =
    R"("rows":["1....",".....",".....",".....","....."],"ids":[[%s,1,1,1,1],[1,1,1,1,1],)"
    R"([1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1]])";

std::string Board(const char* stamp) {
    // The filled template is about 125 characters even with a ten-digit stamp, well inside the
    // buffer; snprintf would cut a longer one short and leave broken JSON.
    char text[400];
    std::snprintf(text, sizeof text, kStamps, stamp);
    return std::string(R"({"cmd":"board",)") + text + "}";
}

// 1000 is accepted because the upper limit is inclusive. 4294967297 is 2^32 + 1, which would turn
// into a valid count of 1 if it were narrowed to 32 bits before the range check.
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
};

TEST_P(SimFields, OutOfRangeValuesAreRefused) {
    const FieldCase& c = GetParam();
    sim::Json line = sim::Json::parse(c.line);
    const sim::Command* command = sim::FindCommand(line["cmd"].get<std::string>());
    ASSERT_NE(command, nullptr);
    try {
        command->run(session, line);
        // Reached only when nothing was thrown, so a case that expects a message fails here. A
        // case that expects "" but is refused fails in the handler instead.
        EXPECT_STREQ(c.message, "") << c.line << " was accepted";
    } catch (const sim::SimError& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenario, SimFields, ::testing::ValuesIn(kCases));

TEST_F(SimFields, StampsAreRefusedBeyondAMillion) {
    const sim::Command* board = sim::FindCommand("board");
    board->run(session, sim::Json::parse(Board("1000000")));
    // The largest stamp becomes the count of dealt pieces, and a million is still allowed.
    EXPECT_EQ(Velmora::Tessaly::GeneratePieces::totalPieces, 1000000);
    try {
        // The largest 32-bit int: taken over as the count, it could not be raised by another deal.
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
    // A stock of 2 puts just one bomb in the holder.
    ASSERT_EQ(session.extra().holder->childCount(), 1);
    bombs->run(session, sim::Json::parse(R"({"cmd":"bombs","count":0})"));
    // The frame lets the change take effect before the holder is counted.
    session.Frame();
    EXPECT_EQ(session.extra().holder->childCount(), 0) << "a bomb waits for an empty stock";
}

}  // namespace
