// A second copy on the same data folder asks the first to bring its window to the front, and
// hears whether it can (it cannot on Wayland); with nobody listening it hears nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log.h"
#include "platform/sdl/raise_call.h"

namespace engine::sdl {
namespace {

class RaiseCall : public ::testing::Test {
  protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tessaly-raise-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(RaiseCall, TheFirstCopyHearsTheAskAndTellsWhetherItsWindowCanComeToTheFront) {
    for (bool canRaise : {true, false}) {
        auto listener = RaiseListener::Listen(dir, canRaise);
        ASSERT_TRUE(listener);
        EXPECT_FALSE(listener->TakeAsk());
        const RaiseAnswer answer = AskToRaise(dir);
        EXPECT_EQ(answer, canRaise ? RaiseAnswer::Raised : RaiseAnswer::CannotRaise);
        EXPECT_FALSE(RaiseAnswerText(answer).empty());
        // The ask is counted before the answer is sent.
        EXPECT_TRUE(listener->TakeAsk());
        EXPECT_FALSE(listener->TakeAsk());
    }
    EXPECT_NE(RaiseAnswerText(RaiseAnswer::CannotRaise).find("Wayland"), std::string::npos);
}

TEST_F(RaiseCall, WithNobodyListeningOrAStaleSocketTheAskGetsNoAnswer) {
    EXPECT_EQ(AskToRaise(dir), RaiseAnswer::NoAnswer);
    {
        auto listener = RaiseListener::Listen(dir, true);
        ASSERT_TRUE(listener);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "tessaly.raise"));
    EXPECT_EQ(AskToRaise(dir), RaiseAnswer::NoAnswer);
    EXPECT_TRUE(RaiseAnswerText(RaiseAnswer::NoAnswer).empty());
}

TEST_F(RaiseCall, AFolderWhereNoSocketCanBeMadeListensToNothingWithOneLine) {
    LogCapture log;
    EXPECT_FALSE(RaiseListener::Listen(dir / "missing", true));
    EXPECT_TRUE(log.Contains("No call to bring this window to the front"));
    EXPECT_FALSE(RaiseListener::Listen(dir / std::string(120, 'x'), true));
    EXPECT_TRUE(log.Contains("too long"));
}

}  // namespace
}  // namespace engine::sdl
