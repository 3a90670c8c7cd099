/*
 * Keeps pending notifications either in a vector or in a database table, and returns them sorted
 * by due time from both. Open picks the table when the database is usable and memory otherwise.
 * The table's store can also change over during a run: when a write fails because another program
 * holds the file, it copies the rows into a memory store, repeats the write there and sends every
 * later call to it. Other failures are logged once per run of failures and reported through the
 * return value.
 */
#include "platform/sim/notification_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/database.h"
#include "platform/log.h"

namespace engine {

int64_t MemoryNotificationStore::Add(double due, const LocalNotification& notification) {
    // The stored id and the returned one are both next_ before the increment. Counting starts at
    // 1, which leaves 0 free to mean failure.
    items_.push_back({next_, due, notification});
    return next_++;
}

bool MemoryNotificationStore::Remove(int64_t id) {
    return std::erase_if(items_, [id](const StoredNotification& s) { return s.id == id; }) > 0;
}

bool MemoryNotificationStore::RemoveAll() {
    items_.clear();
    return true;
}

void MemoryNotificationStore::Keep(const StoredNotification& stored) {
    items_.push_back(stored);
    // Keeps next_ above every id seen, in whatever order they come: keeping 7 in a new store makes
    // it 8, and keeping 3 afterwards leaves it at 8.
    next_ = std::max(next_, stored.id + 1);
}

// Sorts a copy, so items_ stays in the order of adding. Ids grow with each Add, which makes them
// the tie-break for equal due times.
std::vector<StoredNotification> MemoryNotificationStore::All() const {
    std::vector<StoredNotification> out = items_;
    std::stable_sort(out.begin(), out.end(),
                     [](const StoredNotification& a, const StoredNotification& b) {
                         return a.due != b.due ? a.due < b.due : a.id < b.id;
                     });
    return out;
}

}  // namespace engine

// ---------------------------------------------------------------- in the data folder's database

namespace engine {
namespace {

// Times and colours are kept as text in their shortest exact form, so they read back unchanged.
std::string Number(double v) {
    // The longest shortest-form double takes 24 characters, so 32 are enough. to_chars ignores the
    // locale, so a decimal comma cannot get into the table.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// The whole text must be a number: "1.5" is read, while "1.5x" and an empty text give def.
double ReadNumber(const std::string& text, double def) {
    double v = def;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && ptr == text.data() + text.size() ? v : def;
}

}  // namespace

std::unique_ptr<NotificationStore> SqliteNotificationStore::Open(std::shared_ptr<Database> db) {
    // Having no database is a normal way to run and gets an information line; one that does not
    // work gets an error line.
    if (!db) {
        Log::Info("Pending notifications are kept in memory for this run");
        return std::make_unique<MemoryNotificationStore>();
    }
    if (!db->Ok()) {
        Log::Error("Pending notifications are kept in memory only: " + db->LastError());
        return std::make_unique<MemoryNotificationStore>();
    }
    // AUTOINCREMENT stops SQLite from giving a deleted row's id to a new one, so an old id held by
    // a caller cannot remove a later notification.
    if (!db->Exec("CREATE TABLE IF NOT EXISTS notifications ("
                  "id INTEGER PRIMARY KEY AUTOINCREMENT, due TEXT NOT NULL, delay TEXT NOT NULL, "
                  "title TEXT NOT NULL, message TEXT NOT NULL, r TEXT, g TEXT, b TEXT, a TEXT, "
                  "icon TEXT)")) {
        Log::Error("Pending notifications are kept in memory only: " + db->LastError());
        return std::make_unique<MemoryNotificationStore>();
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<NotificationStore>(new SqliteNotificationStore(std::move(db)));
}

// Const, with failing_ mutable, because reading through the const ReadAll reports here as well.
void SqliteNotificationStore::Failed(const char* what) const {
    if (!failing_)
        Log::Error(std::string("Could not ") + what + " in " + db_->File().string() + ": " +
                   db_->LastError());
    failing_ = true;
}

// The change is for good: memory_ is not reset, and each public method asks it first. Callers
// repeat their failed operation on memory_, since the copy holds the state before it.
bool SqliteNotificationStore::KeepInMemory() {
    if (!db_->HeldElsewhere())
        return false;
    memory_ = std::make_unique<MemoryNotificationStore>();
    // Must be ReadAll and not All, which would already answer from the new, empty memory_. Keep
    // preserves the ids, so those handed out earlier still work.
    for (const StoredNotification& stored : ReadAll())  // reads pass while a writer holds it
        memory_->Keep(stored);
    return true;
}

int64_t SqliteNotificationStore::Add(double due, const LocalNotification& n) {
    if (memory_)
        return memory_->Add(due, n);
    Statement insert = db_->Prepare(
        "INSERT INTO notifications (due, delay, title, message, r, g, b, a, icon) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    // Parameters count from 1 and must follow the column order of the statement. Colour parts
    // widen from float to double without loss and so come back as the same floats.
    bool bound = insert.Bind(1, Number(due)) && insert.Bind(2, Number(n.delaySeconds)) &&
                 insert.Bind(3, n.title) && insert.Bind(4, n.message) &&
                 insert.Bind(5, Number(n.smallIconColor.r)) &&
                 insert.Bind(6, Number(n.smallIconColor.g)) &&
                 insert.Bind(7, Number(n.smallIconColor.b)) &&
                 insert.Bind(8, Number(n.smallIconColor.a)) && insert.Bind(9, n.smallIcon);
    if (!bound || !insert.Run()) {
        if (KeepInMemory())
            return memory_->Add(due, n);
        Failed("keep a notification");
        return 0;
    }
    Worked();
    // SQLite keeps this value per connection, so it has to be read before anything else inserts
    // through the shared database.
    return static_cast<int64_t>(sqlite3_last_insert_rowid(db_->Handle()));
}

bool SqliteNotificationStore::Remove(int64_t id) {
    if (memory_)
        return memory_->Remove(id);
    Statement remove = db_->Prepare("DELETE FROM notifications WHERE id = ?1");
    if (!remove.Bind(1, id) || !remove.Run()) {
        if (KeepInMemory())
            return memory_->Remove(id);
        Failed("drop a notification");
        return false;
    }
    Worked();
    // Deleting an id that is not there is a statement that worked, yet it changes no row and so
    // returns false.
    return sqlite3_changes(db_->Handle()) > 0;
}

bool SqliteNotificationStore::RemoveAll() {
    if (memory_)
        return memory_->RemoveAll();
    // An already empty table counts as success, unlike Remove with an unknown id.
    if (!db_->Exec("DELETE FROM notifications")) {
        if (KeepInMemory())
            return memory_->RemoveAll();
        Failed("cancel the notifications");
        return false;
    }
    Worked();
    return true;
}

std::vector<StoredNotification> SqliteNotificationStore::All() const {
    if (memory_)
        return memory_->All();
    return ReadAll();
}

std::vector<StoredNotification> SqliteNotificationStore::ReadAll() const {
    Statement select =
        db_->Prepare("SELECT id, due, delay, title, message, r, g, b, a, icon FROM notifications");
    std::vector<StoredNotification> out;
    Statement::Step step;
    // Result columns count from 0, while bound parameters count from 1. An unreadable due time
    // becomes 0 and sorts ahead of later times; an unreadable colour part becomes 1.
    while ((step = select.Next()) == Statement::Step::Row) {
        StoredNotification s;
        s.id = select.Int(0);
        s.due = ReadNumber(select.Text(1), 0);
        s.notification.delaySeconds = ReadNumber(select.Text(2), 0);
        s.notification.title = select.Text(3);
        s.notification.message = select.Text(4);
        s.notification.smallIconColor = {static_cast<float>(ReadNumber(select.Text(5), 1)),
                                         static_cast<float>(ReadNumber(select.Text(6), 1)),
                                         static_cast<float>(ReadNumber(select.Text(7), 1)),
                                         static_cast<float>(ReadNumber(select.Text(8), 1))};
        s.notification.smallIcon = select.Text(9);
        out.push_back(std::move(s));
    }
    // Rows read before the error are still returned.
    if (step == Statement::Step::Error)
        Failed("read the pending notifications");
    // Sorted here and not in the query because due is stored as text, where "10" would come before
    // "9".
    std::stable_sort(out.begin(), out.end(),
                     [](const StoredNotification& a, const StoredNotification& b) {
                         return a.due != b.due ? a.due < b.due : a.id < b.id;
                     });
    return out;
}

}  // namespace engine
