#include "platform/prefs.h"

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <utility>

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

struct FileId {
    uint64_t device = 0, inode = 0;
};

// The identity of the file at a path; nullopt when it is gone. Only stat: the file is never
// opened here (closing a descriptor of the store would drop SQLite's locks on it).
std::optional<FileId> IdentityOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

// The entries a prefs table of another shape holds, as far as its columns tell them.
struct OldColumns {
    bool key = false, type = false, ival = false, sval = false, value = false;
};

std::string AsideTableName(Database& db) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &utc);
    const std::string base = std::string("prefs_aside_") + stamp;
    std::string name = base;
    Statement exists = db.Prepare("SELECT 1 FROM sqlite_master WHERE name = ?1");
    for (int n = 2; exists.Ok(); ++n) {
        exists.Reset();
        if (!exists.Bind(1, name) || exists.Next() != Statement::Step::Row) {
            break;
        }
        name = base + "_" + std::to_string(n);
    }
    return name;
}

}  // namespace

bool Prefs::PrepareTable(Database& db) {
    std::vector<std::pair<std::string, int64_t>> columns;
    {
        Statement info = db.Prepare("SELECT name, pk FROM pragma_table_info('prefs')");
        while (info.Next() == Statement::Step::Row) {
            columns.emplace_back(info.Text(0), info.Int(1));
        }
    }
    if (columns.empty()) {
        return CreateTable(db);
    }
    const std::vector<std::pair<std::string, int64_t>> right = {
        {"key", 1}, {"type", 0}, {"ival", 0}, {"sval", 0}};
    if (columns == right) {
        return true;
    }
    // What a downgrade after a change of the table leaves: every save would fail on it. It is kept
    // under another name, never dropped, and what it says is carried over.
    OldColumns has;
    std::string names;
    for (const auto& [name, pk] : columns) {
        has.key |= name == "key";
        has.type |= name == "type";
        has.ival |= name == "ival";
        has.sval |= name == "sval";
        has.value |= name == "value";
        names += (names.empty() ? "" : ", ") + name;
    }
    const std::string aside = AsideTableName(db);
    int carried = 0;
    bool ok = false;
    {
        Transaction transaction(db);
        // The aside name is made here of letters, digits and '_', never from outside.
        ok = transaction.Ok() && db.Exec("ALTER TABLE prefs RENAME TO " + aside) && CreateTable(db);
        std::map<std::string, Value, std::less<>> found;
        if (ok && has.key) {
            auto column = [](bool present, const char* sql) {
                return std::string(present ? sql : "NULL");
            };
            Statement old = db.Prepare(
                "SELECT key, " + column(has.type, "type") + ", " +
                column(has.ival, "typeof(ival), ival") + (has.ival ? "" : ", NULL") + ", " +
                column(has.sval, "typeof(sval), sval") + (has.sval ? "" : ", NULL") + ", " +
                column(has.value, "typeof(value), value") + (has.value ? "" : ", NULL") + " FROM " +
                aside + " WHERE key IS NOT NULL");
            auto whole = [&old](int typeColumn) {
                return old.Text(typeColumn) == "integer" && old.Int(typeColumn + 1) >= INT_MIN &&
                       old.Int(typeColumn + 1) <= INT_MAX;
            };
            while (old.Next() == Statement::Step::Row) {
                const std::string key = old.Text(0);
                // The typeof column of the value: as the type says, else the first one set.
                int at = -1;
                if (!old.IsNull(1)) {
                    at = old.Int(1) == kTypeInt ? 2 : old.Int(1) == kTypeString ? 4 : -1;
                } else {
                    at = !old.IsNull(3) ? 2 : !old.IsNull(5) ? 4 : 6;
                }
                if (at >= 0 && whole(at)) {
                    found[key] = static_cast<int>(old.Int(at + 1));
                } else if (at >= 0 && old.Text(at) == "text") {
                    found[key] = old.Text(at + 1);
                }
            }
        }
        Statement insert = db.Prepare(
            "INSERT OR REPLACE INTO prefs (key, type, ival, sval) VALUES (?1, ?2, ?3, ?4)");
        for (auto it = found.begin(); ok && it != found.end(); ++it) {
            insert.Reset();
            ok = insert.Bind(1, it->first);
            if (const int* number = std::get_if<int>(&it->second)) {
                ok = ok && insert.Bind(2, kTypeInt) && insert.Bind(3, int64_t{*number});
            } else {
                ok = ok && insert.Bind(2, kTypeString) &&
                     insert.Bind(4, std::get<std::string>(it->second));
            }
            ok = ok && insert.Run();
            carried += ok;
        }
        ok = ok && transaction.Commit();
    }
    if (!ok) {
        Log::Error("The preferences table of " + file_.string() + " has another shape (" + names +
                   ") and could not be moved aside: " + db.LastError());
        return false;
    }
    Log::Error("The preferences table of " + file_.string() + " had another shape (" + names +
               "); moved it aside as " + aside + ", carried over " + std::to_string(carried) +
               " entries and started a new one");
    return true;
}

Prefs::Prefs() = default;

Prefs::Prefs(const std::filesystem::path& file) : file_(file) {
    std::shared_ptr<Database> db = Database::Open(file);
    if (db->Ok()) {
        db_ = std::move(db);
        if (PrepareTable(*db_)) {
            ReadFrom(*db_);
            if (const auto id = IdentityOf(file_)) {
                fileDevice_ = id->device;
                fileInode_ = id->inode;
            }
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

bool Prefs::Reopen(std::chrono::milliseconds wait, bool leaving) {
    const auto now = std::chrono::steady_clock::now();
    if (!reopen_ || (now < nextReopen_ && !leaving)) {
        return false;
    }
    std::shared_ptr<Database> db = Database::Open(file_, wait);
    if (!db->Ok() || !PrepareTable(*db)) {
        // A full or read-only disk refuses at once; a file another program holds makes Open wait
        // for it, and trying that at every save would stall every one.
        if (db->Busy()) {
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
    if (const auto id = IdentityOf(file_)) {
        fileDevice_ = id->device;
        fileInode_ = id->inode;
    }
    return true;
}

bool Prefs::Replaced() {
    const auto id = IdentityOf(file_);
    const bool same = id && id->device == fileDevice_ && id->inode == fileInode_;
    if (same && db_->HoldsDatabaseHeader()) {
        return false;
    }
    // Everything this session holds goes into the store at the path now.
    for (const auto& [key, value] : values_) {
        changed_.insert(key);
    }
    std::string how = "was deleted or replaced while the game ran";
    if (same) {
        // Written over in place: SQLite would go on reading the old pages from the journal it
        // shares with this process, so the file and its journal are moved aside by hand.
        std::string problem;
        const std::filesystem::path aside = Database::MoveAside(file_, problem);
        how = "was written over while the game ran; " +
              (aside.empty() ? "it could not be moved aside (" + problem + ")"
                             : "moved it to " + aside.string());
    }
    std::shared_ptr<Database> db = Database::Open(file_);
    const bool opened = db->Ok() && PrepareTable(*db);
    // A file of garbage in its place was moved aside by Open, which said so in its own line.
    if (db->MovedAside().empty()) {
        Log::Error("The store " + file_.string() + " " + how + "; " +
                   (opened ? std::string("this session's values go to a new store there")
                           : "a new store could not be made there (" + db->LastError() +
                                 "); this session's values are kept in memory"));
    }
    if (!opened) {
        db_.reset();
        reopen_ = true;  // Reopen tries again at later saves
        failing_ = true;
        return true;
    }
    db_ = std::move(db);
    if (const auto now = IdentityOf(file_)) {
        fileDevice_ = now->device;
        fileInode_ = now->inode;
    }
    return true;
}

Prefs::~Prefs() = default;

bool Prefs::ReadFrom(Database& db) {
    Statement select = db.Prepare("SELECT key, type, ival, sval FROM prefs");
    if (!select.Ok()) {
        return false;  // a file of another program, or one this store never wrote
    }
    int skipped = 0;
    std::vector<std::string> outOfRange;
    Statement::Step step;
    while ((step = select.Next()) == Statement::Step::Row) {
        const int64_t type = select.Int(1);
        const int64_t number = select.Int(2);
        // A record (a growing key) starts at 0 and only grows.
        const bool record = IsGrowing(select.Text(0));
        if (type == kTypeInt && number >= (record ? 0 : INT_MIN) && number <= INT_MAX) {
            values_[select.Text(0)] = static_cast<int>(number);
        } else if (type == kTypeInt) {
            // No game wrote it: the next save puts the game's own value in its place (for a
            // growing key, this session's), or removes it.
            changed_.insert(select.Text(0));
            outOfRange.push_back(select.Text(0) + " " + std::to_string(number));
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
    if (!outOfRange.empty()) {
        std::string list;
        for (const std::string& entry : outOfRange) {
            list += (list.empty() ? "" : ", ") + entry;
        }
        Log::Error("The store " + file_.string() + " held numbers the game never writes (" + list +
                   "); the game's own values take their place at the next save");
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

bool Prefs::Save(Moment moment) {
    if (changed_.empty()) {
        return true;
    }
    const std::chrono::milliseconds wait =
        moment == Moment::Quitting ? Database::kQuitWait : Database::kFrameWait;
    if (!db_) {
        if (file_.empty()) {
            changed_.clear();
            return true;
        }
        // The store could not be opened; that was said once, when it happened.
        if (!Reopen(wait, moment != Moment::Playing)) {
            return false;
        }
    } else if (Replaced() && !db_) {
        return false;
    }
    // Waits for another program's lock no longer than the moment allows.
    db_->SetWait(wait);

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
        // Inside the write lock: what another copy of the game stored under a growing key wins
        // when it is larger, both in the file and in this session.
        Statement stored = db_->Prepare("SELECT ival FROM prefs WHERE key = ?1 AND type = 0");
        for (auto key = GrowingKeys().begin(); ok && key != GrowingKeys().end(); ++key) {
            stored.Reset();
            ok = stored.Bind(1, *key);
            const Statement::Step step = stored.Next();
            ok = ok && step != Statement::Step::Error;
            // A stored number below 0 or beyond the game's range is no record: this session's
            // value wins.
            if (!ok || step != Statement::Step::Row || stored.Int(0) > INT_MAX ||
                stored.Int(0) < 0) {
                continue;
            }
            const auto it = values_.find(*key);
            const bool deleted = it == values_.end() && changed_.count(*key);
            if (deleted || (it != values_.end() && !std::holds_alternative<int>(it->second))) {
                continue;
            }
            const int larger = static_cast<int>(stored.Int(0));
            if (it == values_.end() || std::get<int>(it->second) < larger) {
                values_.insert_or_assign(*key, larger);
                changed_.erase(*key);  // the file holds it already
            }
        }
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
    db_->SetWait(Database::kFrameWait);
    if (!ok) {
        // Held by another program: the database says so once, for every user of the file.
        if (db_->HeldElsewhere(moment != Moment::Playing)) {
            return false;
        }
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
    db_->WroteAgain();
    changed_.clear();
    if (saveListener_) {
        saveListener_(SaveStep::Written, keys);
    }
    return true;
}

}  // namespace engine
