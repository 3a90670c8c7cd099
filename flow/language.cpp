/*
 * Turns a Language into its name or tag and a name back into a Language. The enum's number is the
 * index into both tables, so the enum, kNames, kTags and kLanguageCount have to change together,
 * in the same order. Numbers outside the tables are answered without reading them.
 */
#include "flow/language.h"

#include <cctype>

namespace Velmora::Tessaly {

namespace {
// A name left out here still compiles: the names after it shift down one number and the last entry
// becomes an empty view.
constexpr std::array<std::string_view, kLanguageCount> kNames = {
    "English",    "French",  "Spanish",    "Italian",    "German",  "Korean",    "Chinese",
    "Japanese",   "Russian", "Portuguese", "Polish",     "Bengali", "Bosnian",   "Catalan",
    "Czech",      "Welsh",   "Danish",     "Finnish",    "Hindi",   "Croatian",  "Hungarian",
    "Indonesian", "Dutch",   "Slovak",     "Albanian",   "Serbian", "Swedish",   "Swahili",
    "Tamil",      "Thai",    "Turkish",    "Vietnamese", "Arabic",  "ChineseTW",
};

// The languages' tags (BCP 47), in the same order: what a speech voice or a page's lang names.
constexpr std::array<std::string_view, kLanguageCount> kTags = {
    "en", "fr", "es", "it", "de", "ko", "zh", "ja", "ru", "pt",    "pl", "bn",
    "bs", "ca", "cs", "cy", "da", "fi", "hi", "hr", "hu", "id",    "nl", "sk",
    "sq", "sr", "sv", "sw", "ta", "th", "tr", "vi", "ar", "zh-TW",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The cast matters: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

const std::array<Language, kLanguageCount>& AllLanguages() {
    static const std::array<Language, kLanguageCount> all = [] {
        std::array<Language, kLanguageCount> a{};
        for (int i = 0; i < kLanguageCount; ++i)
            a[i] = static_cast<Language>(i);
        return a;
    }();
    return all;
}

std::string_view LanguageName(Language language) {
    int i = static_cast<int>(language);
    return i >= 0 && i < kLanguageCount ? kNames[i] : std::string_view();
}

// An unknown number gives "en", so the caller still gets a usable tag, where LanguageName gives an
// empty view.
std::string_view LanguageTag(Language language) {
    int i = static_cast<int>(language);
    return i >= 0 && i < kLanguageCount ? kTags[i] : std::string_view("en");
}

std::optional<Language> ParseLanguage(std::string_view name) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (SameIgnoringCase(name, kNames[i]))
            return static_cast<Language>(i);
    return std::nullopt;
}

}  // namespace Velmora::Tessaly
