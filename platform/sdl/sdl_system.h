// What the desktop offers the game of the machine: language, an identifier, URLs, clipboard.
#pragma once

#include <string>

#include "platform/system_services.h"

namespace engine::sdl {

// The device's language from the user's preferred locales, an identifier derived from the
// machine's id, addresses opened in the system browser, and the clipboard. Needs SDL's video
// started (the backend does that) for the clipboard.
class SdlSystem final : public SystemServices {
  public:
    std::string DeviceLanguage() const override;
    // A hash of the machine id, salted with the game's name so it tells nothing about the
    // machine to anyone else; throws ServiceError when the machine has no id.
    std::string DeviceUniqueIdentifier() override;
    // Opens http and https addresses only; anything else is refused with a log line.
    bool OpenURL(const std::string& url) override;
    bool SetClipboardText(const std::string& text) override;
};

// The English name of a language from its ISO 639-1 code and optional region ("en", "zh" with
// "TW"), as the game's language list names them; "Unknown" for codes it does not know.
std::string LanguageName(const std::string& code, const std::string& region);

}  // namespace engine::sdl
