// The desktop's clipboard for the game's system services.
#pragma once

#include <string>

#include "platform/system_services.h"

namespace engine::sdl {

// The device services of another implementation (the local ones: language, identifier,
// addresses), with the clipboard through SDL, which needs no helper program. SDL's video must be
// started (the window does that).
class SdlSystem final : public SystemServices {
  public:
    explicit SdlSystem(SystemServices& inner) : inner_(inner) {}

    std::string DeviceLanguage() const override { return inner_.DeviceLanguage(); }
    std::string DeviceUniqueIdentifier() override { return inner_.DeviceUniqueIdentifier(); }
    bool OpenURL(const std::string& url) override { return inner_.OpenURL(url); }
    // Puts the text on the desktop's clipboard; when SDL cannot, the inner service tries.
    bool SetClipboardText(const std::string& text) override;
    std::string NumberGroupSeparator() const override { return inner_.NumberGroupSeparator(); }
    bool ScreenReaderRunning() const override { return inner_.ScreenReaderRunning(); }

  private:
    SystemServices& inner_;
};

}  // namespace engine::sdl
