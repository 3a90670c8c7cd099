// The screenshot capture: its target, its timing and its survival across scene loads.
#include <gtest/gtest.h>

#include "core/game_stats.h"
#include "platform/instance.h"
#include "platform/texture.h"
#include "services/take_shot.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using Screenshot = GameFixture;
using Plus::TakeShot;

// The numbers are the fixture's default screen size, and the target exists as soon as the scene
// has loaded: no capture has been asked for yet.
TEST_F(Screenshot, TheTargetHasTheScreenSizeAndA24BitDepthBuffer) {
    TakeShot& shot = *engine::Instance<TakeShot>();
    ASSERT_TRUE(shot.screenshotRT);
    EXPECT_EQ(shot.screenshotRT->width(), 1080);
    EXPECT_EQ(shot.screenshotRT->height(), 1920);
    EXPECT_EQ(shot.screenshotRT->depthBits(), 24);
    EXPECT_EQ(shot.screenshotFilename, "screenshot.png");
}

TEST_F(Screenshot, ACaptureWaitsForAFrameEndAndGivesAnRgbPictureOfTheTargetsSize) {
    TakeShot& shot = *engine::Instance<TakeShot>();
    shot.ShotToShare();
    // Asking for a capture only starts it. The getter stays empty until the picture is finished,
    // so a caller has to let frames pass before reading it.
    EXPECT_FALSE(shot.GetScreenshotTexture());
    Frames(2);
    EXPECT_FALSE(shot.GetScreenshotTexture()) << "render, then a frame back on the screen";
    Frames(1);
    auto picture = shot.GetScreenshotTexture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1080);
    EXPECT_EQ(picture->height(), 1920);
    EXPECT_EQ(picture->format(), engine::TextureFormat::RGB24);
    EXPECT_FALSE(picture->mipmaps());
    EXPECT_FALSE(engine->mainCamera().targetTexture) << "the camera points at the screen again";
    // The board panel is drawn: the picture is not blank where it lies.
    auto board = CenterOf(Object("GameBoardPanel"));
    // Rows lie one after another with three bytes a pixel, so a centre at (540, 960) gives (960 *
    // 1080 + 540) * 3 = 3112020. A screen position can index the picture directly only because
    // both are 1080 wide here.
    size_t at = (static_cast<size_t>(board.y) * 1080 + static_cast<size_t>(board.x)) * 3;
    EXPECT_NE(picture->pixels()[at] + picture->pixels()[at + 1] + picture->pixels()[at + 2], 0);

    shot.ShotToShare();
    Frames(3);
    EXPECT_NE(shot.GetScreenshotTexture(), picture) << "a new capture replaces the picture";
}

TEST_F(Screenshot, ASecondTakeShotInALaterSceneRemovesItself) {
    TakeShot* first = engine::Instance<TakeShot>();
    // A score that is not zero before the load, so the zero checked at the end can only come from
    // the new game.
    GameStats::Instance().playerScore = 50;
    ASSERT_TRUE(engine->LoadSceneNow("GameScene"));
    // One frame runs before the count, so the later scene's copy has had its chance to go.
    Frames(1);
    EXPECT_EQ(engine::Instance<TakeShot>(), first);
    int shots = 0;
    // Instance gives a single object and would not show a leftover copy, so the whole scene is
    // searched.
    engine->ForEachObject([&](engine::GameObject& obj) {
        if (obj.GetComponent<TakeShot>())
            ++shots;
    });
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(GameStats::Instance().playerScore, 0) << "the new scene plays a new game";
}

TEST_F(Screenshot, AMissingImageFileGivesABlankTwoByTwoTexture) {
    auto texture = engine::Instance<TakeShot>()->ImageToTexture2D("/nonexistent/picture.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 2);
}

TEST_F(Screenshot, ThePictureKeepsTheScreenSizeOfTheStartEvenAfterAResize) {
    // The fixture has already loaded the scene at 1080 by 1920, so this changes the screen after
    // the target was made.
    backend.SetScreenSize(720, 1280);
    TakeShot& shot = *engine::Instance<TakeShot>();
    shot.ShotToShare();
    Frames(3);
    ASSERT_TRUE(shot.GetScreenshotTexture());
    EXPECT_EQ(shot.GetScreenshotTexture()->width(), 1080);
    EXPECT_EQ(shot.GetScreenshotTexture()->height(), 1920);
}

TEST_F(Screenshot, ACaptureRendersAtTheEndOfAFrameAfterThatFramesUpdates) {
    // Something that changes during the next frame's work shows in the picture: the render waits
    // for the frame's end instead of drawing when the capture is asked for.
    TakeShot& shot = *engine::Instance<TakeShot>();
    engine::GameObject& panel = Object("GameBoardPanel");
    auto* image = panel.GetComponent<engine::Image>();
    ASSERT_TRUE(image);
    shot.ShotToShare();
    // Posted after the capture was asked for: a picture drawn at the time of asking would still
    // show the panel's old colour.
    engine->Post([image] { image->color = {0, 0, 0, 1}; });
    Frames(3);
    auto picture = shot.GetScreenshotTexture();
    ASSERT_TRUE(picture);
    auto at = CenterOf(panel);
    // The tiles lie over the panel's centre; a point between the board's edge and its first
    // tile shows the panel itself.
    auto corners = panel.transform().GetWorldCorners();
    // Four pixels in from the board's left edge, at half its height.
    engine::Vec2 edge{corners[0].x + 4, at.y};
    size_t i = (static_cast<size_t>(edge.y) * 1080 + static_cast<size_t>(edge.x)) * 3;
    // Black is three zero bytes, so the sum is 0 only if the new colour was drawn.
    EXPECT_EQ(picture->pixels()[i] + picture->pixels()[i + 1] + picture->pixels()[i + 2], 0);
}

TEST_F(Screenshot, APngFileBecomesATextureOfItsSize) {
    auto texture = engine::Instance<TakeShot>()->ImageToTexture2D(std::string(TESSALY_SOURCE_DIR) +
                                                                  "/tests/data/png/c6d8i1.png");
    ASSERT_TRUE(texture);
    // The size differs from the two by two of the blank texture, so a failed read cannot pass for
    // a decoded picture.
    EXPECT_EQ(texture->width(), 37);
    EXPECT_EQ(texture->height(), 23);
    EXPECT_EQ(Errors("Could not read the picture"), 0);
}

TEST_F(Screenshot, AFileThatIsNoPictureGivesTheBlankTextureAndAnErrorLine) {
    // A file with other content, so the failure comes from decoding and not from a missing file.
    // The error line must name the file and appear once.
    std::string file = std::string(TESSALY_SOURCE_DIR) + "/tests/data/png/make_pngs.py";
    auto texture = engine::Instance<TakeShot>()->ImageToTexture2D(file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(Errors("Could not read the picture " + file + ": not a PNG file"), 1);
}

}  // namespace
}  // namespace Velmora::Tessaly
