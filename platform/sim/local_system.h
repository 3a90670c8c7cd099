// The device as the desktop game, the simulator and tests see it: the locale settings of the
// environment, an identifier kept in the data folder, and the system's browser and clipboard.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_services.h"

namespace engine {

struct SystemOptions {
    // Where the device identifier is kept; empty keeps it in memory for the run only.
    std::filesystem::path dataDir;
    // Tests and the simulator: addresses and clipboard texts are recorded, nothing is launched.
    bool record = false;
    // The program that opens addresses; it gets the address as its only argument.
    std::string opener = "xdg-open";
    // Wait for the opener to end (tests); otherwise a helper thread collects it.
    bool waitForOpener = false;
    // Reads an environment variable; null reads the process environment.
    std::function<const char*(const char*)> getenv;
    // Where the running processes are listed (one folder per process, with its name in "comm").
    std::filesystem::path procDir = "/proc";
};

// The English name of the language of a locale name: "fr_FR.UTF-8" gives "French", "zh_CN"
// "ChineseSimplified", "zh_TW" "ChineseTraditional"; "C", "POSIX", empty or unknown give
// "Unknown".
std::string LanguageOfLocale(std::string_view locale);
// The digit group separator of a locale's number format: "," for English and unknown locales,
// "." for German, a no-break space for French, ...
std::string GroupSeparatorOfLocale(std::string_view locale);
// True for an address the game may hand to the system: scheme http, https or market (any letter
// case), something after the scheme, and no spaces or control characters.
bool IsOpenableUrl(std::string_view url);

class LocalSystemServices final : public SystemServices {
  public:
    explicit LocalSystemServices(SystemOptions options = {});

    // From LC_ALL, else LC_MESSAGES, else LANG (the first that is set and not empty).
    std::string DeviceLanguage() const override;
    // A random identifier made on first use and kept in <dataDir>/device_id, so it stays the same
    // across runs; never derived from the hardware. Throws ServiceError while failIdentifierReads
    // is above 0 (counting it down).
    std::string DeviceUniqueIdentifier() override;
    // Refuses (false, one error line) an address IsOpenableUrl rejects; otherwise logs it and
    // starts the opener with it as a plain argument (no shell), or records it.
    bool OpenURL(const std::string& url) override;
    // Copies through wl-copy or xclip when one is installed (or records the text); false with a
    // log line when neither is there.
    bool SetClipboardText(const std::string& text) override;
    // From LC_ALL, else LC_NUMERIC, else LANG.
    std::string NumberGroupSeparator() const override;
    // True while a process named "orca" (the screen reader of Linux desktops) of this user runs;
    // looked at again at most every kScreenReaderRecheck seconds.
    bool ScreenReaderRunning() const override;
    static constexpr double kScreenReaderRecheck = 10;

    const std::vector<std::string>& openedUrls() const { return opened_; }
    const std::string& clipboard() const { return clipboard_; }
    int failIdentifierReads = 0;

  private:
    std::string Locale(const char* category) const;
    const char* Env(const char* name) const;

    SystemOptions options_;
    std::string identifier_;
    std::vector<std::string> opened_;
    std::string clipboard_;
    mutable bool screenReader_ = false;
    mutable double screenReaderCheckedAt_ = -1;
};

}  // namespace engine
