// Sharing from the game-over panel: the captured picture as a PNG file, and the invitation text
// with both store links (in a browser: the game's web address), through the panel's share
// buttons; a short notice says what happened where no share sheet does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "board/game_board.h"
#include "flow/game_over.h"
#include "flow/passing_notice.h"
#include "flow/text_keys.h"
#include "platform/image_decode.h"
#include "platform/instance.h"
#include "platform/settings.h"
#include "platform/system_services.h"
#include "services/share_manager.h"
#include "services/take_shot.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

// The device as a browser shows it: no store app, a clipboard.
class BrowserSystem final : public engine::SystemServices {
  public:
    std::string DeviceLanguage() const override { return "English"; }
    std::string DeviceUniqueIdentifier() override { return "browser"; }
    bool OpenURL(const std::string&) override { return true; }
    bool OpensStoreApp() const override { return false; }
    bool RunsInBrowser() const override { return true; }
    bool SetClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    std::string clipboard;
};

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
    PassingNotice& Notice() { return *Object("ShareNotice").GetComponent<PassingNotice>(); }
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

TEST_F(Sharing, InABrowserTheInvitationLinksToTheGamesWebAddressWithSingleSpaces) {
    BrowserSystem browser;
    engine->services().system = &browser;
    const std::string web = engine::Settings::Game().Get(engine::setting::kWebGameUrl);
    ASSERT_EQ(web, "https://www.velmora.games/tessaly/");
    auto& manager = *Object("ShareManager").GetComponent<Plus::ShareManager>();
    EXPECT_EQ(manager.InvitationText(),
              "I'm playing Tessaly, a relaxing merge puzzle. Can you beat my score? " + web);
    for (const char* language :
         {"English", "French", "Spanish", "Italian", "German", "Korean", "Chinese", "Japanese",
          "Russian", "Portuguese", "Polish", "Dutch", "Turkish", "ChineseTW"}) {
        ASSERT_TRUE(texts->ChangeLanguage(language)) << language;
        const std::string text = manager.InvitationText();
        EXPECT_EQ(text.find("  "), std::string::npos) << language << ": " << text;
        EXPECT_TRUE(text.ends_with(" " + web)) << language << ": " << text;
        EXPECT_EQ(text.find("Google Play"), std::string::npos) << language;
    }
    engine->services().system = system.get();
}

TEST_F(Sharing, ANoticeSaysThePictureWasSavedOrTheTextCopiedAndPassesAfterAMoment) {
    EndGame();
    engine::GameObject& notice = Object("ShareNotice");
    EXPECT_FALSE(notice.activeInHierarchy());
    Click("share-image");
    ASSERT_FALSE(share->lastPicture().empty());
    EXPECT_TRUE(notice.activeInHierarchy());
    EXPECT_EQ(Notice().shown(), TextKeys::TxtPictureSaved);
    EXPECT_EQ(Object("ShareNoticeText").GetComponent<engine::Text>()->text, "Picture saved");
    Seconds(1.0);
    Click("share-text");
    EXPECT_EQ(Object("ShareNoticeText").GetComponent<engine::Text>()->text, "Copied");
    // The second notice has its own full time.
    Seconds(PassingNotice::kSeconds - 0.2f);
    EXPECT_TRUE(notice.activeInHierarchy());
    Seconds(0.3f);
    EXPECT_FALSE(notice.activeInHierarchy());
    EXPECT_TRUE(Notice().shown().empty());
}

TEST_F(Sharing, NoNoticeWhenNothingWasShared) {
    EndGame();
    share->SetFolder({});  // a run that keeps no files: the picture is not saved
    Click("share-image");
    EXPECT_FALSE(Object("ShareNotice").activeInHierarchy());
}

}  // namespace
}  // namespace Velmora::Tessaly
