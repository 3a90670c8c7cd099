// Sharing from the game-over panel: the captured picture as a PNG file, and the invitation text
// with both store links, through the panel's share buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/game_board.h"
#include "flow/game_over.h"
#include "platform/image_decode.h"
#include "platform/instance.h"
#include "platform/settings.h"
#include "services/share_manager.h"
#include "services/take_shot.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

class Sharing : public GameFixture {
  protected:
    // A capture of a small screen keeps the picture quick to make and to write.
    Sharing() {
        backend.SetScreenSize(360, 640);
        beforeLoad = [](engine::Engine& e) { e.prefs().SetInt("AutoShowRate", 1); };
    }
    void TearDown() override { std::filesystem::remove_all(picturesDir); }
    void EndGame() {
        PlaceBoard({"12121", "21212", "12121", "21212", "12121"});
        board().MatchAndClear();
        ASSERT_TRUE(engine::Instance<GameOver>()->gameIsOver);
        Seconds(0.4);  // the panel slides in; the capture is done by then
    }
};

TEST_F(Sharing, TheSharedTextIsTheInvitationAndBothStoreLinksWithNothingBetween) {
    EndGame();
    Click("share-text");
    const engine::Settings& s = engine::Settings::Game();
    // Spelled out as the player will see it, so a change of any part shows here.
    ASSERT_EQ(texts->GetText("ShareMsg"),
              "I'm playing Tessaly, a relaxing merge puzzle. Can you beat my score?");
    ASSERT_EQ(s.Get(engine::setting::kGooglePlayUrl),
              "https://play.google.com/store/apps/details?id=");
    const std::string expected =
        "I'm playing Tessaly, a relaxing merge puzzle. Can you beat my score?"
        "  Google Play  https://play.google.com/store/apps/details?id=" +
        s.Get(engine::setting::kAndroidPackage) + "  App Store  " +
        s.Get(engine::setting::kAppStoreUrl) + s.Get(engine::setting::kAppStoreId);
    EXPECT_EQ(share->lastText(), expected);
    EXPECT_EQ(system->clipboard(), expected);
}

TEST_F(Sharing, TheTextFollowsTheLanguage) {
    ASSERT_TRUE(texts->ChangeLanguage("French"));
    Object("ShareManager").GetComponent<Plus::ShareManager>()->ShareString();
    EXPECT_TRUE(share->lastText().starts_with(texts->GetText("ShareMsg") + "  Google Play  "));
}

TEST_F(Sharing, ThePictureIsTheGameOverCaptureWrittenAsAPngOfTheScreensSize) {
    auto& manager = *Object("ShareManager").GetComponent<Plus::ShareManager>();
    manager.ShareImg();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "No picture to share yet"), 1);
    EXPECT_TRUE(share->lastPicture().empty());

    EndGame();
    Click("share-image");
    EXPECT_EQ(manager.image, engine::Instance<Plus::TakeShot>()->capturedScreenshot);
    ASSERT_FALSE(share->lastPicture().empty());
    EXPECT_EQ(share->lastPicture().parent_path(), picturesDir);
    std::ifstream in(share->lastPicture(), std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    auto picture = engine::DecodePng(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 360);
    EXPECT_EQ(picture->height(), 640);
}

}  // namespace
}  // namespace Velmora::Tessaly
