// The game's build settings: web and store addresses, store identifiers, ad identifiers. They
// live in data/settings.json (docs/settings.md), never in the code.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The keys of data/settings.json.
namespace setting {
inline constexpr std::string_view kMakerWebPage = "makerWebPage";
inline constexpr std::string_view kFacebookPage = "facebookPage";
inline constexpr std::string_view kTwitterPage = "twitterPage";
inline constexpr std::string_view kAndroidPackage = "androidPackage";
inline constexpr std::string_view kStorePageLink = "storePageLink";
inline constexpr std::string_view kStoreWebPageLink = "storeWebPageLink";
inline constexpr std::string_view kGooglePlayUrl = "googlePlayUrl";
inline constexpr std::string_view kAppStoreUrl = "appStoreUrl";
inline constexpr std::string_view kAppStoreId = "appStoreId";
inline constexpr std::string_view kWebGameUrl = "webGameUrl";
inline constexpr std::string_view kAdApplicationId = "adApplicationId";
inline constexpr std::string_view kAdUnitIdHigh = "adUnitIdHigh";
inline constexpr std::string_view kAdUnitIdMiddle = "adUnitIdMiddle";
inline constexpr std::string_view kAdUnitIdAll = "adUnitIdAll";
}  // namespace setting

// Text values by key, read from a JSON object of texts. Never throws.
class Settings {
  public:
    Settings() = default;
    // Reads file. A missing or malformed file gives no values and one error line naming the file
    // (and, for bad JSON, the line and column); a value that is not a text is left out with one
    // error line naming its key.
    static Settings Load(const std::filesystem::path& file);
    // The game's settings: AssetDir()/settings.json, read on first use.
    static Settings& Game();
    // Replaces the game's settings (tests, or a program given another file).
    static void SetGame(Settings settings);

    // The text under key; empty, with one error line per key, when the file has none (none when
    // the whole file gave nothing: its reading said so).
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    void Set(std::string_view key, std::string value) {
        values_[std::string(key)] = std::move(value);
    }
    // The file the values came from (empty when built in memory).
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
    mutable std::map<std::string, bool, std::less<>> reported_;
    bool unread_ = false;  // the file was missing or unreadable as a whole
};

}  // namespace engine
