#include "platform/settings.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/asset_dir.h"
#include "platform/log.h"
#include "platform/read_file.h"

namespace engine {

namespace {
std::unique_ptr<Settings>& GameSettings() {
    static std::unique_ptr<Settings> settings;
    return settings;
}
}  // namespace

Settings Settings::Load(const std::filesystem::path& file) {
    Settings s;
    s.file_ = file;
    // Only a regular file is read: a FIFO would block the start, a folder reads as nothing.
    std::error_code ec;
    std::optional<std::string> text;
    if (std::filesystem::is_regular_file(file, ec))
        text = ReadFileBytes(file);
    if (!text) {
        Log::Error("Settings: " + file.string() +
                   " cannot be read; addresses and identifiers "
                   "are empty");
        s.unread_ = true;
        return s;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number beyond what a double holds ("1e400").
        Log::Error("Settings: " + file.string() + " is not valid JSON (" + e.what() +
                   "); addresses and identifiers are empty");
        s.unread_ = true;
        return s;
    }
    if (!doc.is_object()) {
        Log::Error("Settings: " + file.string() +
                   " must hold one JSON object of texts; "
                   "addresses and identifiers are empty");
        s.unread_ = true;
        return s;
    }
    for (auto& [key, value] : doc.items()) {
        if (key.rfind("_", 0) == 0)
            continue;  // "_comment" entries document the file
        if (!value.is_string()) {
            Log::Error("Settings: " + file.string() + ": " + key + " is not a text; left empty");
            continue;
        }
        s.values_[key] = value.get<std::string>();
    }
    return s;
}

Settings& Settings::Game() {
    auto& settings = GameSettings();
    if (!settings)
        settings = std::make_unique<Settings>(Load(AssetDir() / "settings.json"));
    return *settings;
}

// The previous object is destroyed here, so a reference obtained earlier from Game() must not be
// used afterwards.
void Settings::SetGame(Settings settings) {
    GameSettings() = std::make_unique<Settings>(std::move(settings));
}

std::string Settings::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it != values_.end())
        return it->second;
    // A file that gave nothing was said once, at its reading.
    if (!unread_ && !reported_[std::string(key)]) {
        reported_[std::string(key)] = true;
        Log::Error("Settings: no " + std::string(key) + " in " +
                   (file_.empty() ? std::string("the settings") : file_.string()));
    }
    return {};
}

}  // namespace engine
