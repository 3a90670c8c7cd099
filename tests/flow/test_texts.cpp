// The language names and the shipped interface texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/language.h"
#include "flow/text_keys.h"
#include "platform/log.h"
#include "platform/sim/local_localization.h"

using namespace Velmora::Tessaly;

namespace {

// Checks that each language's name parses back to the same value, and that the shipped text files
// can be offered under those names. The second test loads the real data folder with the full key
// list as required keys, then switches to each language found there. It relies on the name parsing
// that the first test checks.
TEST(Language, NamesReadBackInAnyLetterCase) {
    for (Language l : AllLanguages()) {
        std::string name(LanguageName(l));
        EXPECT_EQ(ParseLanguage(name), l) << name;
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(ParseLanguage(upper), l) << upper;
    }
    EXPECT_EQ(LanguageName(Language::ChineseTW), "ChineseTW");
    // Pins the number behind the enumerator, so inserting or reordering languages before it fails
    // here.
    EXPECT_EQ(static_cast<int>(Language::Turkish), 30);
    // The name with a trailing space shows that parsing ignores letter case but does not trim.
    for (const char* bad : {"", "Klingon", "ChineseSimplified", "English ", "null"})
        EXPECT_FALSE(ParseLanguage(bad).has_value()) << bad;
}

TEST(ShippedTexts, EveryLanguageFileIsALanguageWithEveryKey) {
    engine::LocalizationOptions o;
    o.dir = TESSALY_SOURCE_DIR "/data/i18n";
    o.requiredKeys.assign(TextKeys::All.begin(), TextKeys::All.end());
    engine::LogCapture log;
    engine::LocalLocalization texts(o);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(texts.problems().empty()) << texts.problems().front();

    for (const char* needed :
         {"English", "French", "Spanish", "German", "Italian", "Portuguese", "Russian", "Polish",
          "Dutch", "Turkish", "Chinese", "Japanese", "Korean"})
        EXPECT_TRUE(texts.HasLanguage(needed)) << needed;
    for (const std::string& language : texts.Languages()) {
        ASSERT_TRUE(ParseLanguage(language).has_value())
            << language << ".txt is not named after a language, so no button can offer it";
        ASSERT_TRUE(texts.ChangeLanguage(language));
        EXPECT_EQ(texts.GetText(TextKeys::AppName), "Tessaly") << language;
        // English is exempt because its own text is the one compared against; elsewhere an equal
        // text would mean an untranslated label.
        if (language != "English") {
            EXPECT_NE(texts.GetText(TextKeys::TxtGameOver), "Game Over") << language;
            EXPECT_NE(texts.NativeName(language), language) << language;
        }
    }
}

}  // namespace
