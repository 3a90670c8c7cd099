// The store in the browser: the same Prefs, kept as one JSON object in the page's local storage.
// One item holds every key. A save reads the item again and writes into it only the keys this
// page changed (a growing key as the larger of the two), so another tab's values stay, and the
// item is replaced at once or not at all, as the desktop's transaction does.
#include <emscripten.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/web/web_storage.h"

namespace engine {

namespace {

// The local-storage item of a store file: "prefs.db" lives under "tessaly.prefs".
std::string ItemOf(const std::filesystem::path& file) {
    return "tessaly." + file.stem().string();
}

// clang-format off
EM_JS(double, tw_prefs_epoch_ms, (), { return Date.now(); });
// clang-format on

// True while another tab plays the game (the page took the play from this one): this page
// writes nothing more until it is reloaded.
// clang-format off
EM_JS(int, tw_prefs_playing_elsewhere, (), {
    return Module.tessaly && Module.tessaly.playingElsewhere ? 1 : 0;
});
// clang-format on

// The value of a stored entry, when it is one the store can hold.
std::optional<std::variant<int, std::string>> ValueOf(const nlohmann::json& value) {
    if (value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
        value.get<long long>() <= std::numeric_limits<int>::max())
        return static_cast<int>(value.get<long long>());
    if (value.is_string())
        return value.get<std::string>();
    return std::nullopt;
}

// A name for a copy kept aside, unique to the millisecond.
std::string AsideName(const std::string& item) {
    return item + ".corrupt-" + std::to_string(static_cast<long long>(tw_prefs_epoch_ms()));
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(const std::filesystem::path& file) : file_(file) {
    Load();
}

Prefs::~Prefs() = default;

void Prefs::Load() {
    const std::string item = ItemOf(file_);
    // A storage that is full still reads: the best score and the language count from the start.
    if (!web::StorageReadable()) {
        Log::Error(
            "Store: the browser's local storage is not available; settings and scores "
            "last only while the page is open");
        return;
    }
    std::optional<std::string> raw = web::StorageGet(item);
    if (!raw)
        return;
    nlohmann::json doc = nlohmann::json::parse(*raw, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::string aside = AsideName(item);
        web::StorageSet(aside, *raw);
        web::StorageRemove(item);
        Log::Error("Store: " + item + " could not be read and was moved aside to " + aside +
                   "; starting on a fresh store");
        return;
    }
    bool skipped = false;
    for (auto& [key, value] : doc.items()) {
        if (auto read = ValueOf(value)) {
            values_[key] = std::move(*read);
        } else {
            Log::Error("Store: ignoring key " + key + " of " + item +
                       ": its value is neither a whole number nor a text");
            skipped = true;
        }
    }
    // The next save drops what could not be read; keep the original where it can be found.
    if (skipped) {
        std::string aside = AsideName(item);
        web::StorageSet(aside, *raw);
        Log::Error("Store: the original of " + item + " is kept as " + aside);
    }
}

int Prefs::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return def;
    if (auto* v = std::get_if<int>(&it->second))
        return *v;
    return def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(def);
    if (auto* v = std::get_if<std::string>(&it->second))
        return *v;
    return std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    changed_.insert(std::string(key));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    changed_.insert(std::string(key));
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    changed_.insert(std::string(key));
}

bool Prefs::Save(Moment /*moment*/) {
    if (changed_.empty())
        return true;
    if (file_.empty()) {
        changed_.clear();
        return true;
    }
    if (!web::StorageReadable() || tw_prefs_playing_elsewhere())
        return false;
    const std::string item = ItemOf(file_);
    // What the item holds now, another tab's saves included.
    nlohmann::json doc = nlohmann::json::object();
    if (std::optional<std::string> raw = web::StorageGet(item)) {
        nlohmann::json stored = nlohmann::json::parse(*raw, nullptr, false);
        if (stored.is_object())
            doc = std::move(stored);
    }
    for (const std::string& key : GrowingKeys()) {
        auto mine = values_.find(key);
        auto theirs = doc.find(key);
        if (theirs == doc.end() || !theirs->is_number_integer())
            continue;
        auto stored = ValueOf(*theirs);
        if (!stored || !std::holds_alternative<int>(*stored))
            continue;
        const bool deleted = mine == values_.end() && changed_.count(key);
        if (deleted || (mine != values_.end() && !std::holds_alternative<int>(mine->second)))
            continue;
        if (mine == values_.end() || std::get<int>(mine->second) < std::get<int>(*stored)) {
            values_[key] = *stored;
            changed_.erase(key);  // the item holds it already
        }
    }
    for (const std::string& key : changed_) {
        auto it = values_.find(key);
        if (it == values_.end())
            doc.erase(key);
        else if (auto* i = std::get_if<int>(&it->second))
            doc[key] = *i;
        else
            doc[key] = std::get<std::string>(it->second);
    }
    std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!web::StorageSet(item, text)) {
        // Said once for a run of failures; every later save tries again.
        if (!failing_)
            Log::Error("Store: could not write " + item +
                       " to the browser's local storage (full?); the values are kept in memory "
                       "and written at a later save");
        failing_ = true;
        return false;
    }
    if (failing_) {
        Log::Info("Store: wrote " + item + " to the browser's local storage again");
        failing_ = false;
    }
    changed_.clear();
    return true;
}

}  // namespace engine
