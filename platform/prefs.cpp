#include "platform/prefs.h"

#include <climits>

#include "platform/database.h"
#include "platform/log.h"

namespace engine {
namespace {

constexpr int64_t kTypeInt = 0;
constexpr int64_t kTypeString = 1;

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(const std::filesystem::path& file) : file_(file) {
    std::shared_ptr<Database> db = Database::Open(file);
    if (!db->Ok()) {
        Log::Error("Could not open the preferences store " + file.string() + ": " +
                   db->LastError() + "; settings are kept in memory for this session");
        return;
    }
    db_ = std::move(db);
    Load();
}

Prefs::~Prefs() = default;

void Prefs::Load() {
    if (!db_->Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, "
                   "type INTEGER NOT NULL, ival INTEGER, sval TEXT)")) {
        Log::Error("Could not read preferences from " + file_.string() + ": " + db_->LastError());
        return;
    }
    Statement select = db_->Prepare("SELECT key, type, ival, sval FROM prefs");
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
        Log::Error("Could not read preferences from " + file_.string() + ": " + db_->LastError());
    } else if (skipped > 0) {
        Log::Error("Ignored " + std::to_string(skipped) + " unreadable entries in " +
                   file_.string());
    }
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
        return false;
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
        Log::Error("Could not save preferences to " + file_.string() + ": " + db_->LastError());
        return false;
    }
    changed_.clear();
    return true;
}

}  // namespace engine
