#include "platform/prefs.h"

#include <chrono>
#include <climits>

#include "platform/database.h"
#include "platform/log.h"

namespace engine {
namespace {

constexpr int64_t kTypeInt = 0;
constexpr int64_t kTypeString = 1;

bool CreateTable(Database& db) {
    return db.Exec(
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, "
        "type INTEGER NOT NULL, ival INTEGER, sval TEXT)");
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(const std::filesystem::path& file) : file_(file) {
    std::shared_ptr<Database> db = Database::Open(file);
    if (db->Ok()) {
        db_ = std::move(db);
        if (CreateTable(*db_)) {
            ReadFrom(*db_);
        } else {
            Log::Error("Could not read preferences from " + file_.string() + ": " +
                       db_->LastError());
            failing_ = true;  // said; the saves that fail with it stay quiet
        }
        return;
    }
    // What the file holds still counts for this session (a best score, the language), even
    // though nothing can be written to it for now. A damaged file is not to be believed.
    std::string what = "; settings are kept in memory for this session";
    std::error_code ec;
    if (!db->Unusable() && !std::filesystem::exists(file, ec) && !ec) {
        // Nothing on disk to lose: a later save may make the file once the disk lets it.
        reopen_ = true;
        what = "; settings are kept in memory until it can be written";
    } else if (!db->Unusable()) {
        std::shared_ptr<Database> reader = Database::OpenToRead(file);
        if (reader->Ok() && ReadFrom(*reader)) {
            if (reader->Stale()) {
                what =
                    "; its settings were read as of its last checkpoint (later saves wait in "
                    "its journal), and changes are kept in memory for this session";
            } else {
                // Read whole, so a later save may write it once the disk lets it.
                reopen_ = true;
                what =
                    "; its settings were read, and changes are kept in memory until it can "
                    "be written";
            }
        }
    }
    Log::Error("Could not open the preferences store " + file.string() + ": " + db->LastError() +
               what);
    failing_ = true;
}

bool Prefs::Reopen() {
    const auto now = std::chrono::steady_clock::now();
    if (!reopen_ || now < nextReopen_) {
        return false;
    }
    std::shared_ptr<Database> db = Database::Open(file_);
    if (!db->Ok() || !CreateTable(*db)) {
        // A full or read-only disk refuses at once; a locked file makes Open wait for it, and
        // trying that at every save would stall every one.
        if (std::chrono::steady_clock::now() - now > std::chrono::milliseconds(100)) {
            nextReopen_ = now + kReopenInterval;
        }
        return false;
    }
    if (!db->MovedAside().empty()) {
        for (const auto& [key, value] : values_) {  // a fresh file: everything goes in
            changed_.insert(key);
        }
    }
    db_ = std::move(db);
    reopen_ = false;
    return true;
}

Prefs::~Prefs() = default;

bool Prefs::ReadFrom(Database& db) {
    Statement select = db.Prepare("SELECT key, type, ival, sval FROM prefs");
    if (!select.Ok()) {
        return false;  // a file of another program, or one this store never wrote
    }
    int skipped = 0;
    Statement::Step step;
    while ((step = select.Next()) == Statement::Step::Row) {
        const int64_t type = select.Int(1);
        const int64_t number = select.Int(2);
        if (type == kTypeInt && number >= INT_MIN && number <= INT_MAX) {
            values_[select.Text(0)] = static_cast<int>(number);
        } else if (type == kTypeString) {
            values_[select.Text(0)] = select.Text(3);
        } else {
            ++skipped;
        }
    }
    if (step == Statement::Step::Error) {
        Log::Error("Could not read preferences from " + file_.string() + ": " + db.LastError());
        return false;
    }
    if (skipped > 0) {
        Log::Error("Ignored " + std::to_string(skipped) + " unreadable entries in " +
                   file_.string());
    }
    return true;
}

int Prefs::GetInt(std::string_view key, int def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return def;
    }
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(def);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == Value(value)) {
        return;
    }
    values_.insert_or_assign(std::string(key), value);
    changed_.emplace(key);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == Value(std::string(value))) {
        return;
    }
    values_.insert_or_assign(std::string(key), std::string(value));
    changed_.emplace(key);
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Prefs::IsString(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

void Prefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    values_.erase(it);
    changed_.emplace(key);
}

bool Prefs::Save() {
    if (changed_.empty()) {
        return true;
    }
    if (!db_) {
        if (file_.empty()) {
            changed_.clear();
            return true;
        }
        // The store could not be opened; that was said once, when it happened.
        if (!Reopen()) {
            return false;
        }
    }

    const std::vector<std::string> keys(changed_.begin(), changed_.end());
    if (saveListener_) {
        saveListener_(SaveStep::Writing, keys);
    }
    bool ok = false;
    {
        Transaction transaction(*db_);
        Statement upsert = db_->Prepare(
            "INSERT INTO prefs (key, type, ival, sval) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, ival = excluded.ival, "
            "sval = excluded.sval");
        Statement remove = db_->Prepare("DELETE FROM prefs WHERE key = ?1");
        ok = transaction.Ok() && upsert.Ok() && remove.Ok();
        for (auto key = changed_.begin(); ok && key != changed_.end(); ++key) {
            const auto it = values_.find(*key);
            if (it == values_.end()) {
                remove.Reset();
                ok = remove.Bind(1, *key) && remove.Run();
                continue;
            }
            upsert.Reset();
            ok = upsert.Bind(1, *key);
            if (const int* number = std::get_if<int>(&it->second)) {
                ok = ok && upsert.Bind(2, kTypeInt) && upsert.Bind(3, int64_t{*number}) &&
                     upsert.BindNull(4);
            } else {
                ok = ok && upsert.Bind(2, kTypeString) && upsert.BindNull(3) &&
                     upsert.Bind(4, std::get<std::string>(it->second));
            }
            ok = ok && upsert.Run();
        }
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        // A disk that is full or read-only refuses every save alike: said once, until one works.
        if (!failing_) {
            Log::Error("Could not save preferences to " + file_.string() + ": " + db_->LastError());
        }
        failing_ = true;
        return false;
    }
    if (failing_) {
        Log::Info("Saved preferences to " + file_.string() + " again");
        failing_ = false;
    }
    changed_.clear();
    if (saveListener_) {
        saveListener_(SaveStep::Written, keys);
    }
    return true;
}

}  // namespace engine
