// Mouse and touch input of the desktop window through the engine's event system.
#include <gtest/gtest.h>

#include "platform/rect_transform.h"
#include "platform/sdl/pointer_input.h"
#include "platform/widgets.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

class InputTest : public sdltest::SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        GameObject& canvas = engine->CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        // A button in the top left quarter of the screen: canvas (0, 960)-(540, 1920).
        GameObject& obj = engine->CreateObject("Button", &canvas);
        obj.transform().PlaceAt({0, 0}, {540, 960}, {0, 960});
        obj.AddComponent<Image>();
        obj.AddComponent<Button>().AddListener([this] { ++clicks; });
        pointer.Attach(engine->input());
        pointer.SetSizes(540, 960, 540, 960);
        Frames(1);
    }
    sdl::PointerInput pointer;
    int clicks = 0;
};

TEST_F(InputTest, AMouseClickTapsWhatLiesUnderItCountedFromTheTop) {
    // Window points count down from the top: (100, 100) is in the top left quarter.
    EXPECT_TRUE(pointer.MouseDown(100, 100, false));
    EXPECT_TRUE(pointer.MouseUp(100, 100, false));
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // (100, 800) is in the bottom left quarter: no button there.
    pointer.MouseDown(100, 800, false);
    pointer.MouseUp(100, 800, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ATouchIsOneTapNotTwo) {
    // SDL reports a touch both as a finger and as a mouse made from it.
    EXPECT_TRUE(pointer.FingerDown(7, 0.2f, 0.2f));
    EXPECT_FALSE(pointer.MouseDown(108, 192, true));
    EXPECT_FALSE(pointer.MouseUp(108, 192, true));
    EXPECT_TRUE(pointer.FingerUp(7, 0.2f, 0.2f));
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, OneGestureAtATime) {
    EXPECT_TRUE(pointer.FingerDown(1, 0.2f, 0.2f));
    EXPECT_FALSE(pointer.FingerDown(2, 0.3f, 0.3f)) << "a second finger";
    EXPECT_FALSE(pointer.MouseDown(50, 50, false)) << "the mouse while a finger is down";
    EXPECT_FALSE(pointer.FingerUp(2, 0.3f, 0.3f));
    EXPECT_TRUE(pointer.held());
    EXPECT_TRUE(pointer.FingerUp(1, 0.2f, 0.2f));
    EXPECT_FALSE(pointer.held());
}

TEST_F(InputTest, AHoveringMouseQueuesNothingAndALostGestureIsReleased) {
    EXPECT_FALSE(pointer.MouseMove(10, 10, false));
    EXPECT_FALSE(engine->input().hasQueuedInput());
    pointer.MouseDown(100, 100, false);
    EXPECT_TRUE(pointer.Cancel());
    Frames(1);
    EXPECT_FALSE(engine->input().pointerHeld());
    EXPECT_EQ(clicks, 1) << "let go where it was pressed";
}

TEST_F(InputTest, HighDensityWindowsMapPointsToPixels) {
    // A window of 270 x 480 points drawn with 540 x 960 pixels: the point (50, 50) is the pixel
    // (100.5 .. 101.5, 100 .. 102) from the top.
    pointer.SetSizes(270, 480, 540, 960);
    pointer.MouseDown(50, 50, false);
    pointer.MouseUp(50, 50, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    pointer.MouseDown(50, 250, false);  // pixel row 501: below the button
    pointer.MouseUp(50, 250, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(backend->DragThreshold(), 10.0f);
}

}  // namespace
