// The local share sheet: pictures to PNG files in the pictures folder, texts to the clipboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/sim/local_share.h"
#include "platform/system_services.h"
#include "platform/texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs LocalShare on a real folder and a scripted system, then reads back the files, the clipboard
// and the captured log. The fixture hands the share a clock that stands still, so two pictures in
// one test fall on the same millisecond. FakeSystem stands between share and test: its flag
// decides whether a copy succeeds, and its string shows what arrived. Tests that need no folder or
// no system build a LocalShare of their own beside the fixture's.
struct FakeSystem final : SystemServices {
    bool hasClipboard = true;
    std::string clipboard;
    std::string DeviceLanguage() const override { return "English"; }
    std::string DeviceUniqueIdentifier() override { return "device"; }
    bool OpenURL(const std::string&) override { return true; }
    bool SetClipboardText(const std::string& text) override {
        // A refusal leaves the earlier text in place, so a test can tell a failed copy from an
        // overwritten one.
        if (!hasClipboard)
            return false;
        clipboard = text;
        return true;
    }
};

class ShareTest : public ::testing::Test {
  protected:
    // The process id and the test name keep parallel runs apart. The folder is only named here,
    // not created.
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("share-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    FakeSystem system;
    std::chrono::system_clock::time_point at =
        std::chrono::system_clock::from_time_t(1700000000) + std::chrono::milliseconds(42);
    // The initialiser reads dir, so dir must stay declared above. The lambda reads the clock at
    // each call, not once at construction.
    LocalShare share{dir / "Pictures" / "Tessaly", &system, [this] { return at; }};
    LogCapture log;

    void TearDown() override {
        std::error_code ec;
        // Gives the owner full rights back first, since a folder without them could not be
        // emptied. The error code keeps a folder that was never made from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
};

TEST_F(ShareTest, PictureBecomesAPngFileWithAUniqueName) {
    Texture picture(4, 3, TextureFormat::RGB24);
    share.ShareImage(picture);
    fs::path first = share.lastPicture();
    share.ShareImage(picture);  // the same millisecond
    fs::path second = share.lastPicture();

    ASSERT_TRUE(fs::exists(first));
    ASSERT_TRUE(fs::exists(second));
    // The clock has not moved, so the time alone cannot tell the two names apart.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), dir / "Pictures" / "Tessaly");
    // 1700000000 is 14 November 2023, 22:13 UTC, which is the 14th or the 15th in local time; the
    // prefix stops before the day's last digit to fit both.
    EXPECT_TRUE(first.filename().string().starts_with("Tessaly-2023111"))
        << first.filename();  // local time of the clock above, give or take a day
    EXPECT_EQ(first.extension(), ".png");
    std::ifstream in(first, std::ios::binary);
    char signature[8];
    in.read(signature, 8);
    // Byte 0 of a PNG signature is 0x89, so the letters start at byte 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_TRUE(log.Contains("Picture saved to " + first.string()));
    EXPECT_EQ(std::distance(fs::directory_iterator(share.folder()), fs::directory_iterator{}), 2)
        << "no partial files left behind";
}

TEST_F(ShareTest, WithoutAFolderNothingIsWritten) {
    // An empty path means no folder.
    LocalShare noFolder{{}, &system};
    noFolder.ShareImage(Texture(2, 2, TextureFormat::RGB24));
    EXPECT_TRUE(noFolder.lastPicture().empty());
    // Keeping no files is a normal way to run, so it is told at Info and must leave no Error line.
    EXPECT_EQ(log.Count(LogLevel::Info, "The picture is not saved: this run keeps no files"), 1);
    for (auto& line : log.Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(ShareTest, UnwritableFolderGivesOneErrorLine) {
    fs::create_directories(dir);
    // A plain file named Pictures blocks the folder Pictures/Tessaly below it, even for a user
    // whom permission bits would not stop. The temporary stream closes at the end of the
    // statement, before the share tries to write.
    std::ofstream(dir / "Pictures") << "a file where the folder should be";
    share.ShareImage(Texture(2, 2, TextureFormat::RGB24));
    int errors = 0;
    for (auto& line : log.Lines())
        errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains("Could not save the picture in"));
    EXPECT_TRUE(share.lastPicture().empty());
}

TEST_F(ShareTest, TextGoesToTheClipboardAndTheLog) {
    share.ShareText("Play with me  Google Play  https://x?id=y");
    EXPECT_EQ(system.clipboard, "Play with me  Google Play  https://x?id=y");
    EXPECT_EQ(log.Count(LogLevel::Info,
                        "Text copied to the clipboard: Play with me  Google Play  https://x?id=y"),
              1);

    // Now the system is there but refuses: the clipboard keeps the first text, while lastText
    // still moves on to the second.
    system.hasClipboard = false;
    share.ShareText("second");
    EXPECT_EQ(system.clipboard, "Play with me  Google Play  https://x?id=y");
    EXPECT_EQ(share.lastText(), "second");
    EXPECT_EQ(log.Count(LogLevel::Info, "Text to share (no clipboard): second"), 1);

    // With no system at all there is nothing to ask for a clipboard, and the text must still reach
    // the log.
    LocalShare noSystem{dir, nullptr};
    noSystem.ShareText("third");
    EXPECT_TRUE(log.Contains("third"));
}

}  // namespace
