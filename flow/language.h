// The interface languages by name and number; stored choices and language buttons use the names.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Velmora::Tessaly {

enum class Language : int {
    English = 0,
    French = 1,
    Spanish = 2,
    Italian = 3,
    German = 4,
    Korean = 5,
    Chinese = 6,
    Japanese = 7,
    Russian = 8,
    Portuguese = 9,
    Polish = 10,
    Bengali = 11,
    Bosnian = 12,
    Catalan = 13,
    Czech = 14,
    Welsh = 15,
    Danish = 16,
    Finnish = 17,
    Hindi = 18,
    Croatian = 19,
    Hungarian = 20,
    Indonesian = 21,
    Dutch = 22,
    Slovak = 23,
    Albanian = 24,
    Serbian = 25,
    Swedish = 26,
    Swahili = 27,
    Tamil = 28,
    Thai = 29,
    Turkish = 30,
    Vietnamese = 31,
    Arabic = 32,
    ChineseTW = 33,
};

inline constexpr int kLanguageCount = 34;

// Every language, in the order of their numbers.
const std::array<Language, kLanguageCount>& AllLanguages();
// The language's name: "English", "ChineseTW".
std::string_view LanguageName(Language language);
// The language's tag (BCP 47): "en", "zh-TW".
std::string_view LanguageTag(Language language);
// The language of that name in any letter case ("english", "ENGLISH"); none for other names.
std::optional<Language> ParseLanguage(std::string_view name);

}  // namespace Velmora::Tessaly
