// The outside services as a browser page provides them: the device (language, identifier,
// addresses, clipboard), sharing, notifications and an analytics sink.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/notifications.h"
#include "platform/share.h"
#include "platform/system_services.h"

namespace engine::web {

// Seconds since 1970 by the browser's clock.
double EpochSeconds();
// A seed from the browser's cryptographic random source, different at every page load.
uint64_t RandomSeed();

// The language of a browser's language tag ("de-CH" -> "German", "zh-TW" -> "ChineseTraditional",
// "zh" -> "ChineseSimplified"); "Unknown" for tags the game has no name for.
std::string LanguageOfTag(std::string tag);

// The device as the browser shows it. The identifier is made once and kept in local storage.
class WebSystem final : public SystemServices {
  public:
    std::string DeviceLanguage() const override;
    std::string DeviceUniqueIdentifier() override;
    // Opens http, https and mailto addresses in a new tab; other schemes are refused.
    bool OpenURL(const std::string& url) override;
    bool OpensStoreApp() const override { return false; }
    bool RunsInBrowser() const override { return true; }
    // The page's prefers-reduced-motion media query.
    bool PrefersReducedMotion() const override;
    // prefers-color-scheme: dark; prefers-contrast: more (or forced colours, as a system's high
    // contrast mode sets them).
    bool PrefersDarkColours() const override;
    bool PrefersMoreContrast() const override;
    // navigator.vibrate.
    bool CanVibrate() const override;
    void Vibrate(int milliseconds) override;
    // Copies through the asynchronous clipboard, or the older copy command where that is missing.
    bool SetClipboardText(const std::string& text) override;
    std::string NumberGroupSeparator() const override;

  private:
    mutable std::string groupSeparator_;
};

// The Web Share API where the browser offers it (Sheet); otherwise a picture is downloaded as a
// PNG file (Saved) and a text goes to the clipboard (Copied). Whether the browser can share a
// picture as a file is asked before the picture is made, so the outcome is known at once; a sheet
// that fails later downloads the picture instead, with a console line.
class WebShare final : public ShareService {
  public:
    explicit WebShare(SystemServices& system) : system_(system) {}
    ShareOutcome ShareImage(const Texture& image) override;
    ShareOutcome ShareText(const std::string& text) override;
    const std::string& lastText() const { return lastText_; }
    int imagesShared() const { return images_; }

  private:
    SystemServices& system_;
    std::string lastText_;
    int images_ = 0;
};

// A page cannot show notifications while it is closed, so scheduling one only writes a log line;
// the schedule is kept so that Pending and CancelAllNotifications behave as on other devices.
class WebNotifications final : public NotificationService {
  public:
    int SendNotification(const LocalNotification& notification) override;
    void CancelAllNotifications() override;
    std::vector<LocalNotification> Pending() const override;

  private:
    struct Entry {
        double dueMs;
        LocalNotification notification;
    };
    std::vector<Entry> pending_;
    int nextId_ = 1;
};

// Records events in local storage ("tessaly.analytics", the latest kMaxEvents) and in the log,
// so a developer can read what a real analytics service would have received.
class WebAnalytics final : public AnalyticsService {
  public:
    static constexpr int kMaxEvents = 500;

    std::string Name() const override { return "Analytics (browser)"; }
    AsyncOperation<DependencyStatus> CheckAndFixDependencies() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetUserId(std::string_view id) override;
    void LogEvent(std::string_view name, std::string_view parameter, double value) override;
    bool collectionEnabled() const { return enabled_; }

  private:
    // Writes into the stored record (another tab's events stay) what this page set and the events
    // not written yet; a run of refused writes (storage full) is said once, what it refused is
    // kept for the next write, and the first write that works again says so.
    void Write();
    bool enabled_ = true;
    bool failing_ = false;
    std::string userId_;
    nlohmann::json properties_ = nlohmann::json::object();
    nlohmann::json unwritten_ = nlohmann::json::array();  // events, oldest first
};

}  // namespace engine::web
