// The settings file: shipped values, and what a damaged file gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/log.h"
#include "platform/settings.h"
#include "platform/sim/local_system.h"

using namespace engine;

namespace {

// Loads the shipped settings file and several damaged ones, and checks the values and the log
// lines that come out. A file that cannot be used gives empty values and one line for the whole
// file, while a sound file that lacks a key is reported when that key is asked for. Loading itself
// may log, so each test starts its capture first. The helper's stream is closed before the path is
// returned, so the contents are on disk, and the tests remove the file themselves.
std::filesystem::path WriteTemp(const std::string& contents) {
    std::random_device r;
    auto p = std::filesystem::temp_directory_path() /
             ("tessaly-settings-" + std::to_string(r()) + std::to_string(r()) + ".json");
    std::ofstream(p) << contents;
    return p;
}

TEST(Settings, TheShippedFileHasEveryKeyAndOnlyOpenableAddresses) {
    LogCapture log;
    Settings s = Settings::Load(TESSALY_SOURCE_DIR "/data/settings.json");
    for (auto key : {setting::kMakerWebPage, setting::kFacebookPage, setting::kTwitterPage,
                     setting::kAndroidPackage, setting::kStorePageLink, setting::kStoreWebPageLink,
                     setting::kGooglePlayUrl, setting::kAppStoreUrl, setting::kAppStoreId,
                     setting::kWebGameUrl, setting::kAdApplicationId, setting::kAdUnitIdHigh,
                     setting::kAdUnitIdMiddle, setting::kAdUnitIdAll})
        EXPECT_FALSE(s.Get(key).empty()) << key;
    // This comes after the lookups on purpose: Get logs a missing key, so an empty log covers both
    // the loading and every key above.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    for (auto key : {setting::kMakerWebPage, setting::kFacebookPage, setting::kTwitterPage,
                     setting::kGooglePlayUrl, setting::kAppStoreUrl, setting::kWebGameUrl})
        EXPECT_TRUE(IsOpenableUrl(s.Get(key))) << key;
    // The link is only the front part of an address, and the package name completes it, so the two
    // are checked joined.
    EXPECT_TRUE(IsOpenableUrl(s.Get(setting::kStorePageLink) + s.Get(setting::kAndroidPackage)));
    EXPECT_EQ(s.Get(setting::kStoreWebPageLink).rfind("https://", 0), 0u);
}

TEST(Settings, ADamagedFileGivesEmptyValuesAndOneClearLine) {
    struct Case {
        const char* contents;
        const char* message;
    } cases[] = {
        {"{ \"makerWebPage\": \"https://a.example\",\n  oops }", "is not valid JSON"},
        {"[1, 2]", "must hold one JSON object"},
        {"{\"appStoreId\":1e400}", "is not valid JSON"},  // beyond a double
    };
    for (const Case& c : cases) {
        auto file = WriteTemp(c.contents);
        LogCapture log;
        Settings s = Settings::Load(file);
        // The count is taken before the lookup below; the missing file further down shows that
        // lookups after a failed load add no lines.
        ASSERT_EQ(log.Lines().size(), 1u) << c.contents;
        EXPECT_TRUE(log.Contains(file.string())) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(c.message)) << log.Lines()[0].text;
        EXPECT_EQ(s.Get(setting::kMakerWebPage), "") << c.contents;
        std::filesystem::remove(file);
    }
    {
        // A folder opens as a file would, and its reading throws.
        auto folder = WriteTemp("");
        // WriteTemp serves only to find an unused name here; its file must go before a folder can
        // take that name.
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
        LogCapture log;
        Settings s = Settings::Load(folder);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(folder.string() + " cannot be read")) << log.Lines()[0].text;
        std::filesystem::remove(folder);
    }
    LogCapture log;
    Settings missing = Settings::Load("/nonexistent/settings.json");
    EXPECT_TRUE(log.Contains("/nonexistent/settings.json cannot be read"));
    EXPECT_EQ(missing.Get(setting::kTwitterPage), "");
    EXPECT_EQ(missing.Get(setting::kAppStoreId), "");
    EXPECT_EQ(log.Lines().size(), 1u) << "a file that gave nothing is said once, not per key";
}

TEST(Settings, AKeyMissingFromAGoodFileIsReportedOnce) {
    auto file = WriteTemp("{\"androidPackage\": \"com.example\"}");
    LogCapture log;
    Settings s = Settings::Load(file);
    EXPECT_EQ(s.Get(setting::kTwitterPage), "");
    // The second lookup gives the same empty value but must not log again.
    EXPECT_EQ(s.Get(setting::kTwitterPage), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "Settings: no twitterPage in " + file.string()), 1);
    std::filesystem::remove(file);
}

// A number is not turned into text: appStoreId is reported and treated as absent, while the sound
// key beside it keeps its value.
TEST(Settings, AValueThatIsNotATextIsLeftOut) {
    auto file = WriteTemp("{\"appStoreId\": 12345, \"androidPackage\": \"com.example\"}");
    LogCapture log;
    Settings s = Settings::Load(file);
    EXPECT_TRUE(log.Contains("appStoreId is not a text"));
    EXPECT_FALSE(s.Has(setting::kAppStoreId));
    EXPECT_EQ(s.Get(setting::kAndroidPackage), "com.example");
    std::filesystem::remove(file);
}

}  // namespace
