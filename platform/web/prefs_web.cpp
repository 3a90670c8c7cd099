// The store in the browser: the same Prefs, kept as one JSON object in the page's local storage.
// One item holds every key. A save reads the item again and writes into it only the keys this
// page changed (a growing key as the larger of the two), so another tab's values stay, and the
// item is replaced at once or not at all, as the desktop's transaction does. Every save also goes
// into the durable copy (web/store.js), which the browser commits to disk at once: local storage
// alone is written late, and a browser killed a second after a new best forgot it.
#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/store_text.h"
#include "platform/web/web_storage.h"

namespace engine {

namespace {

// The local-storage item of a store file: "prefs.db" lives under "tessaly.prefs".
std::string ItemOf(const std::filesystem::path& file) {
    return "tessaly." + file.stem().string();
}

// Beside the item: the time of the save that wrote it, to tell it from the durable copy.
std::string SavedAtItem(const std::string& item) {
    return item + ".saved";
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

// The durable copy of the item as the page read it before the program started: its text (a
// malloc'd string, 0 when there is none) and the time of its save.
// clang-format off
EM_JS(char*, tw_prefs_durable_text, (const char* item), {
    var store = Module.tessaly && Module.tessaly.store;
    var copy = store ? store.get(UTF8ToString(item)) : null;
    if (!copy)
        return 0;
    var size = lengthBytesUTF8(copy.text) + 1;
    var out = _malloc(size);
    stringToUTF8(copy.text, out, size);
    return out;
});
EM_JS(double, tw_prefs_durable_at, (const char* item), {
    var store = Module.tessaly && Module.tessaly.store;
    var copy = store ? store.get(UTF8ToString(item)) : null;
    return copy ? copy.at : 0;
});
EM_JS(int, tw_prefs_durable_available, (), {
    return Module.tessaly && Module.tessaly.store && Module.tessaly.store.available() ? 1 : 0;
});
EM_JS(void, tw_prefs_durable_put, (const char* item, const char* text, double at), {
    var store = Module.tessaly && Module.tessaly.store;
    if (store)
        store.put(UTF8ToString(item), UTF8ToString(text), at);
});
// clang-format on

std::optional<std::string> DurableText(const std::string& item) {
    char* raw = tw_prefs_durable_text(item.c_str());
    if (!raw)
        return std::nullopt;
    std::string text(raw);
    std::free(raw);
    return text;
}

double SavedAt(const std::string& item) {
    std::optional<std::string> at = web::StorageGet(SavedAtItem(item));
    return at ? std::strtod(at->c_str(), nullptr) : 0;
}

// A name for a copy kept aside, unique to the millisecond.
std::string AsideName(const std::string& item) {
    return item + ".corrupt-" + std::to_string(static_cast<long long>(tw_prefs_epoch_ms()));
}

StoreText Read(const std::string& text, const std::set<std::string, std::less<>>& growing) {
    return ReadStoreText(
        text, [&growing](std::string_view key) { return growing.find(key) != growing.end(); });
}

// The phrases joined for one line.
std::string Joined(const std::vector<std::string>& phrases) {
    std::string text;
    for (const std::string& phrase : phrases)
        text += (text.empty() ? "" : ", ") + phrase;
    return text;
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
    if (!tw_prefs_durable_available())
        Log::Info("Store: the browser keeps no durable copy (no IndexedDB); " + item +
                  " is in local storage only");
    std::optional<std::string> local = web::StorageGet(item);
    std::optional<std::string> durable = DurableText(item);
    if (!local && !durable)
        return;
    // The newer of the two is the store; a growing key keeps the larger of both. Local storage is
    // behind when the browser ended before writing it (the durable copy was on disk at once): it
    // then holds an older save, time and all, or nothing. An item without the time of its save
    // was written by something else (an older build, a tool) and is taken as it is.
    const double localAt = local ? SavedAt(item) : 0;
    const bool durableNewer =
        durable && (!local || (localAt > 0 && tw_prefs_durable_at(item.c_str()) > localAt));
    const std::string& raw = durableNewer ? *durable : *local;
    StoreText read = Read(raw, GrowingKeys());
    values_ = read.values;
    if (const std::optional<std::string>& other = durableNewer ? local : durable) {
        const StoreText behind = Read(*other, GrowingKeys());
        for (const std::string& key : GrowingKeys()) {
            auto theirs = behind.values.find(key);
            auto mine = values_.find(key);
            if (theirs == behind.values.end() || !std::holds_alternative<int>(theirs->second))
                continue;
            if (mine == values_.end() || !std::holds_alternative<int>(mine->second) ||
                std::get<int>(mine->second) < std::get<int>(theirs->second))
                values_.insert_or_assign(key, theirs->second);
        }
    }
    itemSeen_ = local.has_value();
    const bool mend = !read.damage.empty() || !read.mended.empty();
    if (!mend && !durableNewer)
        return;
    // The item is written again now, mended or brought up to date, so that the next start finds
    // it sound (a damaged copy kept aside once, not at every start).
    std::string aside;
    if (mend) {
        aside = AsideName(item);
        if (!web::StorageSet(aside, raw))
            aside.clear();
    }
    const std::string text = WriteStoreText(values_);
    const double at = tw_prefs_epoch_ms();
    const bool rewritten =
        web::StorageSet(item, text) && web::StorageSet(SavedAtItem(item), std::to_string(at));
    if (rewritten) {
        tw_prefs_durable_put(item.c_str(), text.c_str(), at);
        itemSeen_ = true;
    } else {
        for (const auto& [key, value] : values_)  // a later save writes them once there is room
            changed_.insert(key);
    }
    if (!mend) {
        Log::Info("Store: " + item +
                  " in local storage had lost its latest saves (the browser ended before "
                  "writing them); they came back from the durable copy");
        return;
    }
    std::string what = "Store: " + item;
    if (!read.damage.empty())
        what += " could not be read whole (" + read.damage + "); kept the " +
                std::to_string(values_.size()) + " values read before the damage";
    else
        what += " held values the game cannot use";
    if (!read.mended.empty())
        what += " (" + Joined(read.mended) + ")";
    what += aside.empty() ? "; there was no room to keep the original aside"
                          : "; the original is kept as " + aside;
    if (!rewritten)
        what += "; the mended store is written once there is room";
    Log::Error(what);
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

bool Prefs::IsString(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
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
    StoreValues stored;
    std::optional<std::string> raw = web::StorageGet(item);
    if (!raw && itemSeen_) {
        // Cleared under the game (the site's data cleared, localStorage.clear()): every value
        // this page holds goes back, as the desktop does for a deleted store.
        Log::Error("Store: " + item +
                   " was removed from local storage while the game ran; this page's values "
                   "are written to it again");
        for (const auto& [key, value] : values_)
            changed_.insert(key);
    } else if (raw) {
        StoreText read = Read(*raw, GrowingKeys());
        stored = std::move(read.values);
        if (!read.damage.empty()) {
            // Damaged under the game: kept aside once, and this page's values written whole.
            const std::string aside = AsideName(item);
            const bool kept = web::StorageSet(aside, *raw);
            Log::Error("Store: " + item + " was damaged while the game ran (" + read.damage +
                       "); " + (kept ? "kept it as " + aside : "there was no room to keep it") +
                       " and this page's values are written to it again");
            for (const auto& [key, value] : values_)
                changed_.insert(key);
        }
    }
    for (const std::string& key : GrowingKeys()) {
        auto mine = values_.find(key);
        auto theirs = stored.find(key);
        if (theirs == stored.end() || !std::holds_alternative<int>(theirs->second))
            continue;
        const bool deleted = mine == values_.end() && changed_.count(key);
        if (deleted || (mine != values_.end() && !std::holds_alternative<int>(mine->second)))
            continue;
        if (mine == values_.end() || std::get<int>(mine->second) < std::get<int>(theirs->second)) {
            values_[key] = theirs->second;
            changed_.erase(key);  // the item holds it already
        }
    }
    for (const std::string& key : changed_) {
        auto it = values_.find(key);
        if (it == values_.end())
            stored.erase(key);
        else
            stored.insert_or_assign(key, it->second);
    }
    const std::string text = WriteStoreText(stored);
    const double at = tw_prefs_epoch_ms();
    if (!web::StorageSet(item, text)) {
        // Said once for a run of failures; every later save tries again.
        if (!failing_)
            Log::Error("Store: could not write " + item +
                       " to the browser's local storage (full?); the values are kept in memory "
                       "and written at a later save");
        failing_ = true;
        return false;
    }
    web::StorageSet(SavedAtItem(item), std::to_string(at));
    tw_prefs_durable_put(item.c_str(), text.c_str(), at);
    itemSeen_ = true;
    if (failing_) {
        Log::Info("Store: wrote " + item + " to the browser's local storage again");
        failing_ = false;
    }
    changed_.clear();
    return true;
}

}  // namespace engine
