// The desktop window opens where it was: its place kept in a small file, fitted to the displays
// there are now (a window left on an unplugged display comes back into view).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/sdl/window_place.h"

namespace engine::sdl {
namespace {

TEST(WindowPlace, ASavedPlaceIsFittedToTheDisplaysThereAreNow) {
    // The displays stand side by side, so x 2000 lies on the second while it is plugged in. With
    // the first alone, a 540 by 960 window is centred at (1920 - 540) / 2 = 690 and (1050 - 960) /
    // 2 = 45.
    const ScreenRect left{0, 0, 1920, 1050}, right{1920, 0, 1280, 1000};
    // The part that shows decides whether a place is kept: at (1860, 1000) just 60 by 50 units are
    // on the display and the window moves, at (1700, 100) a strip 220 wide is enough to stay.
    struct Case {
        const char* name;
        WindowPlace saved;
        std::vector<ScreenRect> displays;
        WindowPlace opened;
    } cases[] = {
        {"on the display", {100, 80, 540, 960, false}, {left}, {100, 80, 540, 960, false}},
        {"on the second display",
         {2000, 20, 540, 960, true},
         {left, right},
         {2000, 20, 540, 960, true}},
        {"its display unplugged: centred on the first",
         {2000, 20, 540, 960, false},
         {left},
         {690, 45, 540, 960, false}},
        {"only a sliver showing",
         {1860, 1000, 540, 960, false},
         {left},
         {690, 45, 540, 960, false}},
        {"half off the edge stays",
         {1700, 100, 540, 960, false},
         {left},
         {1700, 100, 540, 960, false}},
        {"larger than the display shrinks",
         {0, 0, 3000, 2000, false},
         {left},
         {0, 0, 1920, 1050, false}},
        {"no displays known: as saved",
         {-5000, 0, 540, 960, false},
         {},
         {-5000, 0, 540, 960, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToDisplays(c.saved, c.displays), c.opened) << c.name;
}

class WindowPlaceFile : public ::testing::Test {
  protected:
    // The run's seed and the test's name make the folder differ from test to test. It must be
    // declared before file, whose initializer uses it.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tessaly-place-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path file = dir / "window.txt";
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(WindowPlaceFile, APlaceWrittenIsReadBackAndAFirstStartHasNone) {
    LogCapture log;
    // A missing file is the normal first start, so this read must leave the log empty too.
    EXPECT_FALSE(ReadWindowPlace(file));
    const WindowPlace place{-40, 25, 720, 1280, true};
    WriteWindowPlace(file, place);
    EXPECT_EQ(ReadWindowPlace(file), place);
    EXPECT_FALSE(std::filesystem::exists(dir / "window.txt.part"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(WindowPlaceFile, AFileThatHoldsNoPlaceGivesTheDefaultPlaceWithOneErrorLine) {
    // Some of these have five numbers but values out of range: a size of 50 by 60, a last flag of
    // 7, a width of 999999999.
    for (const char* text : {"", "10 20 540", "a b c d e", "10 20 540 960 0 extra", "10 20 50 60 0",
                             "10 20 540 960 7", "1 2 999999999 960 0"}) {
        LogCapture log;
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the read.
        std::ofstream(file) << text;
        EXPECT_FALSE(ReadWindowPlace(file)) << text;
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << text;
        EXPECT_TRUE(log.Contains("cannot be read")) << text;
    }
}

TEST_F(WindowPlaceFile, AFolderThatCannotBeWrittenGivesOneErrorLine) {
    LogCapture log;
    // SetUp creates dir alone, so the folder in this path does not exist and the write must fail
    // without throwing.
    WriteWindowPlace(dir / "missing" / "window.txt", {0, 0, 540, 960, false});
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("cannot be written"));
}

}  // namespace
}  // namespace engine::sdl
