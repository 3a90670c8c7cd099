// The desktop run loop: a run that ends by itself, its screenshot, and no display at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "demo_scene.h"
#include "platform/log.h"
#include "platform/sdl/desktop_loop.h"
#include "platform/sdl/sdl_backend.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

// Width and height from a PNG file's header.
bool PngSize(const std::filesystem::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    auto be = [&](int at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    w = be(16);
    h = be(20);
    return head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
}

TEST(Desktop, ARunOfSomeFramesEndsByItselfAndWritesItsScreenshot) {
    sdltest::UseDummyDrivers();
    auto dir = std::filesystem::temp_directory_path() / "tessaly-desktop-test";
    std::filesystem::remove_all(dir);
    sdl::DesktopOptions options;
    options.frames = 5;
    options.scene = "DemoScene";
    options.assetDir = sdltest::AssetDir();
    options.dataDir = dir / "data";
    options.screenshot = dir / "shot.png";
    options.setup = [](Engine& engine) { sdl::RegisterDemoScene(engine); };
    int frames = 0, width = 0, height = 0;
    options.beforeFrame = [&](Engine&, sdl::SdlBackend& backend) {
        ++frames;
        width = backend.ScreenWidth();
        height = backend.ScreenHeight();
    };
    LogCapture log;
    EXPECT_EQ(sdl::RunDesktop(options), 0);
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(log.Contains("First frame presented"));
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(options.screenshot, w, h));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    std::filesystem::remove_all(dir);
}

TEST(Desktop, AnUnknownSceneEndsTheRunWithAnError) {
    sdltest::UseDummyDrivers();
    sdl::DesktopOptions options;
    options.frames = 1;
    options.scene = "NoSuchScene";
    LogCapture log;
    EXPECT_EQ(sdl::RunDesktop(options), 1);
    EXPECT_TRUE(log.Contains("NoSuchScene"));
}

// In a fresh process (a death test), so that no earlier test's video system is still up.
TEST(DesktopDeathTest, WithoutADisplayItSaysSoOnceAndPointsToTheSimulator) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A driver asked for that is not there.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-display", 1);
            sdl::DesktopOptions options;
            options.frames = 1;
            std::exit(sdl::RunDesktop(options));
        },
        ::testing::ExitedWithCode(2), "No display.*tessaly sim");
    // No display at all: SDL would fall back to a driver that shows nothing.
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            sdl::DesktopOptions options;
            options.frames = 1;
            std::exit(sdl::RunDesktop(options));
        },
        ::testing::ExitedWithCode(2), "No display.*tessaly sim");
}

TEST(Desktop, AFolderWithoutPicturesSaysSoAndTheGameStillRuns) {
    sdltest::UseDummyDrivers();
    sdl::DesktopOptions options;
    options.frames = 2;
    options.scene = "DemoScene";
    options.assetDir = "/no/such/folder";
    options.setup = [](Engine& engine) { sdl::RegisterDemoScene(engine); };
    LogCapture log;
    EXPECT_EQ(sdl::RunDesktop(options), 0);
    EXPECT_TRUE(log.Contains("No pictures in /no/such/folder/art"));
    EXPECT_GT(sdl::SecondsSinceProcessStart(), 0.0);
}

}  // namespace
