#include "platform/sdl/sdl_system.h"

#include <SDL.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>

#include "platform/log.h"
#include "platform/service_error.h"

namespace engine::sdl {

std::string LanguageName(const std::string& code, const std::string& region) {
    std::string lower;
    for (char c : code)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "zh") {
        bool traditional = region == "TW" || region == "HK" || region == "MO";
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},     {"bg", "Bulgarian"},  {"bn", "Bengali"},
        {"bs", "Bosnian"},    {"ca", "Catalan"},    {"cs", "Czech"},      {"cy", "Welsh"},
        {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"en", "English"},
        {"es", "Spanish"},    {"et", "Estonian"},   {"eu", "Basque"},     {"fi", "Finnish"},
        {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
        {"hu", "Hungarian"},  {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
        {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
        {"nb", "Norwegian"},  {"nl", "Dutch"},      {"no", "Norwegian"},  {"pl", "Polish"},
        {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},
        {"sl", "Slovenian"},  {"sq", "Albanian"},   {"sr", "Serbian"},    {"sv", "Swedish"},
        {"sw", "Swahili"},    {"ta", "Tamil"},      {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    };
    auto it = names.find(lower);
    return it == names.end() ? "Unknown" : it->second;
}

std::string SdlSystem::DeviceLanguage() const {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string name = "Unknown";
    if (locales && locales[0].language)
        name = LanguageName(locales[0].language, locales[0].country ? locales[0].country : "");
    SDL_free(locales);
    return name;
}

std::string SdlSystem::DeviceUniqueIdentifier() {
    std::string id;
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        if (in >> id && !id.empty())
            break;
        id.clear();
    }
    if (id.empty())
        throw ServiceError("this machine has no machine id");
    // Two FNV-1a passes with different salts give 128 bits of a stable, app-specific hash.
    auto fnv = [&](const std::string& salt) {
        uint64_t h = 0xcbf29ce484222325ull;
        for (char c : salt + id) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
        return h;
    };
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv("Tessaly/1:")),
                  static_cast<unsigned long long>(fnv("Tessaly/2:")));
    return text;
}

bool SdlSystem::OpenURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Error("Refused to open an address that is not a web address: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlSystem::SetClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace engine::sdl
