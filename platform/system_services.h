// What the game asks of the device: its language and identifier, and opening addresses.
#pragma once

#include <string>

namespace engine {

class SystemServices {
  public:
    virtual ~SystemServices() = default;
    // The device's interface language by its English name: "English", "French",
    // "ChineseSimplified", ... or "Unknown".
    virtual std::string DeviceLanguage() const = 0;
    // A text that identifies this device; may throw ServiceError.
    virtual std::string DeviceUniqueIdentifier() = 0;
    // Opens the address in the system browser or store app; false (with a log line) when refused.
    virtual bool OpenURL(const std::string& url) = 0;
    // True when OpenURL can open the store app's own addresses (market:); a browser cannot, and
    // opens the store's web page instead.
    virtual bool OpensStoreApp() const { return true; }
    // True when the game is played in a web browser: it invites friends to the game's web page.
    virtual bool RunsInBrowser() const { return false; }
    // True when the system asks for less motion (a browser's prefers-reduced-motion); the
    // desktop does not ask.
    virtual bool PrefersReducedMotion() const { return false; }
    // True when the system asks for a dark colour scheme, or for more contrast (a browser's
    // prefers-color-scheme: dark and prefers-contrast: more); the desktop asks for neither.
    virtual bool PrefersDarkColours() const { return false; }
    virtual bool PrefersMoreContrast() const { return false; }
    // True when the system can be told, reliably, to run a screen reader now.
    virtual bool ScreenReaderRunning() const { return false; }
    // True when the device can vibrate (a browser's navigator.vibrate).
    virtual bool CanVibrate() const { return false; }
    // A short vibration of that many milliseconds, where the device has one; no effect elsewhere.
    virtual void Vibrate(int /*milliseconds*/) {}
    // Puts text on the clipboard; false when there is none.
    virtual bool SetClipboardText(const std::string& text) = 0;
    // The group separator of the device's number format ("," in English, "." in German).
    virtual std::string NumberGroupSeparator() const { return ","; }
};

}  // namespace engine
