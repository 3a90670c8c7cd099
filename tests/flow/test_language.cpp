// The interface language: chosen from the device on the first run, restored later, switched by
// the panel's buttons; every label follows at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/flag.h"
#include "flow/interface_state.h"
#include "flow/language.h"
#include "flow/trans_manager.h"
#include "platform/asset_dir.h"
#include "platform/temp_dir.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

// Plays the game scene on a pretend device and checks which language the interface, the stored
// preference and the labels end up with. Start puts the locale and a beforeLoad hook in place and
// then calls SetUp, so both have to be set first; the hook writes the stored choice and may swap
// the text files before the scene loads. The tests then read three places that must agree:
// InterfaceLanguage, the preference through Stored and the label texts through Shown. Later tests
// click the panel's buttons and take away the letters a language needs.
class LanguageChoice : public GameFixture {
  protected:
    engine::testing::TempDir dir;

    // Starts the scene over on a device with that locale, a stored choice (or none) and texts
    // for the given languages only (all shipped languages when empty).
    void Start(const char* lang, const char* stored, std::vector<std::string> languages = {}) {
        locale = {{"LANG", lang}};
        // The hook is kept in a member and runs later, so it copies its arguments; stored is
        // copied as a bare pointer, and the caller's string must stay alive until SetUp returns.
        beforeLoad = [=, this](engine::Engine& e) {
            // A null choice leaves the key out of the preferences altogether, which is what makes
            // a start count as the first run.
            if (stored)
                e.prefs().SetString("userlanguage", stored);
            if (languages.empty())
                return;
            // The folder belongs to the fixture and is shared by the cases of one test. English is
            // copied by two cases of the first test, and without overwrite_existing the second
            // copy would throw.
            for (const auto& l : languages)
                std::filesystem::copy_file(engine::AssetDir() / "i18n" / (l + ".txt"),
                                           dir / (l + ".txt"),
                                           std::filesystem::copy_options::overwrite_existing);
            engine::LocalizationOptions o;
            o.dir = dir.Path();
            texts = std::make_unique<engine::LocalLocalization>(o);
            // The engine gets a plain pointer here; the texts member keeps ownership and has to
            // outlive its use.
            e.services().localization = texts.get();
        };
        SetUp();
    }
    // The fallback text tells a missing preference apart from any language name.
    std::string Stored() { return engine->prefs().GetString("userlanguage", "(none)"); }
    std::string Shown(const char* label) {
        return Object(label).GetComponent<engine::Text>()->text;
    }
};

// With no stored choice, the device's language wins only if it has texts, and English steps in
// otherwise: fr_FR gives French with all the texts, but English when only English and German are
// there. The choice is also stored at once, so the next start no longer asks the device.
TEST_F(LanguageChoice, TheFirstRunFollowsTheDeviceWhenThePanelOffersItsLanguage) {
    struct Case {
        const char* lang;
        std::vector<std::string> languages;
        const char* chosen;
        const char* gameOverTitle;
    } cases[] = {
        {"fr_FR.UTF-8", {}, "French", "Partie terminée"},
        {"fr_FR.UTF-8", {"English", "German"}, "English", "Game Over"},
        {"de_AT.UTF-8", {}, "German", "Spiel vorbei"},
        {"zh_CN.UTF-8", {}, "Chinese", "游戏结束"},  // the device says ChineseSimplified
        {"zh_HK.UTF-8", {"English", "Chinese"}, "English", "Game Over"},  // no ChineseTW texts
        {"C", {}, "English", "Game Over"},
    };
    for (const Case& c : cases) {
        Start(c.lang, nullptr, c.languages);
        EXPECT_EQ(InterfaceLanguage(*engine), c.chosen) << c.lang;
        EXPECT_EQ(Stored(), c.chosen) << c.lang;
        EXPECT_EQ(Shown("GameOverTitle"), c.gameOverTitle) << c.lang;
        // The log line is the key followed directly by the stored value, and a missing value is
        // written as null.
        EXPECT_TRUE(log.Contains("userlanguagenull")) << c.lang;
    }
}

// The stored name is matched without regard to letter case, and the preference is not rewritten:
// FRENCH shows French and stays FRENCH. An unknown name does not hand the choice back to the
// device either, since Klingon on an Italian device shows English.
TEST_F(LanguageChoice, AStoredChoiceWinsOverTheDeviceAndKeepsItsLetterCase) {
    struct Case {
        const char* stored;
        const char* shown;
        const char* storedAfter;
        bool changeLine;
    } cases[] = {
        {"FRENCH", "French", "FRENCH", true},
        {"german", "German", "german", true},
        {"Japanese", "Japanese", "Japanese", true},
        {"Klingon", "English", "Klingon", false},  // no language: nothing switches or is stored
    };
    for (const Case& c : cases) {
        Start("it_IT.UTF-8", c.stored);
        EXPECT_EQ(InterfaceLanguage(*engine), c.shown) << c.stored;
        EXPECT_EQ(Stored(), c.storedAfter) << c.stored;
        EXPECT_TRUE(log.Contains(std::string("userlanguage") + c.stored)) << c.stored;
        // Comparing with a flag checks the line's absence too: it must be missing for Klingon.
        EXPECT_EQ(log.Contains(std::string("changelanguage") + c.stored), c.changeLine) << c.stored;
    }
}

TEST_F(LanguageChoice, AButtonSwitchesEveryLabelAtOnceAndKeepsThePanelOpen) {
    Start("en_US.UTF-8", nullptr);
    Click("options");
    Click("language");
    ASSERT_EQ(Panels(), std::vector<std::string>{"language"});
    // The clicks that led here may have been heard; forgetting them lets the check below see the
    // language button alone.
    audio().Clear();
    Click("language:German");
    EXPECT_EQ(InterfaceLanguage(*engine), "German");
    EXPECT_EQ(Stored(), "German");
    EXPECT_EQ(Panels(), std::vector<std::string>{"language"});
    EXPECT_TRUE(audio().played().empty()) << "a language button plays no sound";
    // Labels in open and closed panels alike.
    EXPECT_EQ(Shown("LanguageTitle"), "Sprache wählen");
    EXPECT_EQ(Shown("GameOverTitle"), "Spiel vorbei");
    EXPECT_EQ(Shown("TxtBestCaption"), "Rekord");

    Click("language-close");
    EXPECT_TRUE(Panels().empty());
    EXPECT_EQ(audio().Count("BackButton"), 1);

    // The next run restores the choice whatever the device says.
    std::string stored = Stored();
    // Start replaces the engine, so the choice is held in a local string that outlives the hook's
    // pointer to it.
    Start("fr_FR.UTF-8", stored.c_str());
    EXPECT_EQ(InterfaceLanguage(*engine), "German");
}

TEST_F(LanguageChoice, ThePanelOffersEveryLanguageThatHasTexts) {
    Start("en_US.UTF-8", nullptr);
    engine::GameObject& list = Object("TransList");
    std::vector<std::string> offered;
    for (const auto& button : list.children())
        offered.push_back(button->name);
    std::vector<std::string> expected;
    for (Language l : AllLanguages())
        if (texts->HasLanguage(std::string(LanguageName(l))))
            expected.emplace_back(LanguageName(l));
    // Comparing whole vectors checks the order as well: the buttons must stand in the order of
    // AllLanguages, with the languages without texts left out.
    EXPECT_EQ(offered, expected);
    // Two empty lists would be equal, so a lower bound keeps the comparison above meaningful.
    EXPECT_GE(offered.size(), 13u);
    EXPECT_EQ(Object("Japanese").GetComponentInChildren<engine::Text>()->text, "日本語");
}

TEST_F(LanguageChoice, WithoutAFontForItsLettersALanguageIsListedAndChoosingItNamesThePackage) {
    // A desktop without fonts-noto-cjk: no kana, hangul or ideographs (three-byte UTF-8 letters
    // from U+3000 on).
    backend.canShowText = [](std::string_view text) {
        // The bytes are read as unsigned, since a signed char would never reach 0xE3. Only the
        // lead byte of a letter can fall in this range, because continuation bytes stop at 0xBF: a
        // kana such as U+3042 starts with 0xE3 and is refused, while Cyrillic letters start with
        // 0xD0 or 0xD1 and pass.
        for (unsigned char c : text)
            if (c >= 0xE3 && c <= 0xED)
                return false;
        return true;
    };
    Start("de_DE.UTF-8", nullptr);
    ASSERT_EQ(InterfaceLanguage(*engine), "German");
    // A language whose own name cannot be drawn is listed under its English name, while Russian
    // keeps its own.
    EXPECT_EQ(Object("Japanese").GetComponentInChildren<engine::Text>()->text, "Japanese");
    EXPECT_EQ(Object("ChineseTW").GetComponentInChildren<engine::Text>()->text,
              "Chinese (Traditional)");
    EXPECT_EQ(Object("Russian").GetComponentInChildren<engine::Text>()->text, "Русский");
    Click("options");
    Click("language");
    engine::GameObject& notice = Object("FontNotice");
    EXPECT_FALSE(notice.activeInHierarchy());
    const std::string stored = Stored();
    // Each refused choice must leave the language and the preference as they were and show the
    // notice in the language still in use.
    for (const char* language : {"language:Japanese", "language:Korean", "language:Chinese"}) {
        Click(language);
        EXPECT_EQ(InterfaceLanguage(*engine), "German") << language;
        EXPECT_EQ(Stored(), stored) << language;
        ASSERT_TRUE(notice.activeInHierarchy()) << language;
        EXPECT_EQ(Shown("FontNoticeText"), texts->GetText("TxtFontMissing"));
        EXPECT_NE(Shown("FontNoticeText").find("fonts-noto-cjk"), std::string::npos);
        EXPECT_EQ(Shown("LanguageTitle"), "Sprache wählen");
    }
    // The wait runs a tenth of a second past the notice's time, counted from the last refused
    // click.
    Seconds(Flag::kFontNoticeSeconds + 0.1f);
    EXPECT_FALSE(notice.activeInHierarchy());
    // Languages in letters there are switch as before.
    Click("language:French");
    EXPECT_EQ(InterfaceLanguage(*engine), "French");
    backend.canShowText = nullptr;
}

}  // namespace
}  // namespace Velmora::Tessaly
