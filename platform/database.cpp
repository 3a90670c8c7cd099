#include "platform/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>

#include "platform/log.h"

namespace engine {
namespace {

constexpr auto kBusyRetryPause = std::chrono::milliseconds(25);

int Milliseconds(std::chrono::milliseconds wait) {
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
}

// Only these say the file itself is bad; anything else (busy, locked, no permission, I/O) may
// pass, and moving a healthy store aside over it would lose the player's data.
bool MeansUnusable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// "<file>.corrupt-<timestamp>", with a counter when the same second already has one.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::filesystem::path base = WithSuffix(file, ".corrupt-" + Timestamp());
    std::filesystem::path name = base;
    std::error_code ec;
    for (int n = 2;
         std::filesystem::exists(name, ec) || std::filesystem::exists(WithSuffix(name, "-wal"), ec);
         ++n) {
        name = WithSuffix(base, "-" + std::to_string(n));
    }
    return name;
}

// A file: URI for path, with the characters a URI gives a meaning to escaped.
std::string FileUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        } else {
            uri += c;
        }
    }
    return uri;
}

}  // namespace

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

bool Statement::Bound(int rc) {
    if (rc != SQLITE_OK && db_) {
        db_->NoteError();  // so that the caller's error line gives the reason
    }
    return rc == SQLITE_OK;
}

bool Statement::Bind(int index, int64_t value) {
    return stmt_ && Bound(sqlite3_bind_int64(stmt_, index, value));
}

bool Statement::Bind(int index, std::string_view value) {
    return stmt_ && Bound(sqlite3_bind_text(stmt_, index, value.data(),
                                            static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

bool Statement::BindNull(int index) {
    return stmt_ && Bound(sqlite3_bind_null(stmt_, index));
}

Statement::Step Statement::Next() {
    if (!stmt_) {
        return Step::Error;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return Step::Row;
    }
    if (rc == SQLITE_DONE) {
        return Step::Done;
    }
    db_->NoteError();
    return Step::Error;
}

bool Statement::Run() {
    Step step;
    while ((step = Next()) == Step::Row) {
    }
    return step == Step::Done;
}

void Statement::Reset() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

bool Statement::IsNull(int column) const {
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int64_t Statement::Int(int column) const {
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string Statement::Text(int column) const {
    if (!stmt_) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) {
        return {};
    }
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::shared_ptr<Database> Database::Open(const std::filesystem::path& file,
                                         std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto left = [deadline] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
    };
    std::shared_ptr<Database> db(new Database(file));
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            db->error_ =
                "cannot create the folder " + file.parent_path().string() + ": " + ec.message();
            return db;
        }
    }
    Check check = db->OpenAndCheck(left());
    // Programs that make a new file at the same moment refuse each other the switch to WAL at
    // once, without waiting (SQLite's way out of a deadlock): the open starts again, until the
    // time it may take is up. A file another program holds fails the same way once it is.
    while (check == Check::Failed && db->busy_ && left() > kBusyRetryPause) {
        std::this_thread::sleep_for(kBusyRetryPause);
        check = db->OpenAndCheck(left());
    }
    if (check != Check::Unusable) {
        return db;
    }

    const std::string reason = db->error_;
    std::string problem;
    const std::filesystem::path aside = MoveAside(file, problem);
    if (aside.empty()) {
        db->error_ = problem.rfind("could not move aside", 0) == 0
                         ? problem
                         : file.string() + " is unusable (" + reason +
                               ") and could not be moved aside: " + problem;
        db->unusable_ = problem.rfind("could not move aside", 0) != 0;
        return db;
    }
    db->movedAside_ = aside;
    const bool fresh = db->OpenAndCheck(std::max(left(), kFrameWait)) == Check::Healthy;
    Log::Error("The store " + file.string() + " was unusable (" + reason + "); moved it to " +
               aside.string() + (fresh ? " and started a fresh one" : ""));
    return db;
}

std::filesystem::path Database::MoveAside(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::filesystem::path aside = AsideName(file);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A journal left beside a fresh file would be replayed into it, so it must go too.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path extra = WithSuffix(file, suffix);
        if (!std::filesystem::exists(extra, ec)) {
            continue;
        }
        std::filesystem::rename(extra, WithSuffix(aside, suffix), ec);
        if (ec && !std::filesystem::remove(extra, ec)) {
            error = "could not move aside " + extra.string() + ": " + ec.message();
            return {};
        }
    }
    return aside;
}

std::shared_ptr<Database> Database::OpenToRead(const std::filesystem::path& file) {
    std::shared_ptr<Database> db(new Database(file));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        db->error_ = "there is no file " + file.string();
        return db;
    }
    // A journalled file needs its shared-memory file to be read with locks; where that cannot be
    // made either, the file is read as immutable (what its last checkpoint holds).
    const std::string names[] = {file.string(), FileUri(file) + "?immutable=1"};
    for (const std::string& name : names) {
        const int rc = sqlite3_open_v2(
            name.c_str(), &db->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
            nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db->db_, 1);
            // Open has waited for the lock already; the file as it stands will do.
            sqlite3_busy_timeout(db->db_, Milliseconds(kFrameWait));
            Statement probe = db->Prepare("SELECT count(*) FROM sqlite_master");
            if (probe.Ok() && probe.Next() == Statement::Step::Row) {
                db->error_.clear();
                // Read as immutable, the file gives what its last checkpoint holds; saves after
                // it wait in the journal beside it.
                db->stale_ = name != names[0] &&
                             std::filesystem::file_size(WithSuffix(file, "-wal"), ec) > 0 && !ec;
                return db;
            }
        } else {
            db->error_ = db->db_ ? sqlite3_errmsg(db->db_) : sqlite3_errstr(rc);
        }
        db->Close();
    }
    return db;
}

Database::~Database() {
    Close();
}

Database::Check Database::OpenAndCheck(std::chrono::milliseconds wait) {
    busy_ = false;
    int rc = sqlite3_open_v2(file_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        return MeansUnusable(rc) ? Check::Unusable : Check::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, Milliseconds(wait));
    // Closing would otherwise fold the journal into a damaged file before it is moved aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The check reads the file before anything writes to it, so a damaged file is left as found.
    // Only the full check compares each index with its table: with a quick check, a file whose
    // key index had lost step with its rows passed, and saves went to the wrong rows.
    Check result = Check::Healthy;
    {
        Statement check = Prepare("PRAGMA integrity_check(1)");
        const Statement::Step step = check.Next();
        if (step == Statement::Step::Row) {
            const std::string verdict = check.Text(0);
            if (verdict != "ok") {
                error_ = "failed its integrity check: " + verdict;
                result = Check::Unusable;
            }
        } else {
            result = MeansUnusable(sqlite3_extended_errcode(db_)) ? Check::Unusable : Check::Failed;
        }
    }
    // SQLite opens a file it may not write to for reading only, without a word; with a journal
    // left beside it (a crashed run's) even the switch to WAL below passes. Every write would
    // then fail, each user of the file with its own line, so it is said here, once.
    if (result == Check::Healthy && sqlite3_db_readonly(db_, "main") == 1) {
        error_ = "attempt to write a readonly database";
        result = Check::Failed;
    }
    if (result == Check::Healthy &&
        !(Exec("PRAGMA journal_mode = WAL") &&
          Exec(FlushEachCommit() ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL"))) {
        result = MeansUnusable(sqlite3_extended_errcode(db_)) ? Check::Unusable : Check::Failed;
    }
    if (result == Check::Healthy) {
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db_, Milliseconds(kFrameWait));
        error_.clear();
        errorCode_ = 0;
    } else {
        const int primary = db_ ? sqlite3_extended_errcode(db_) & 0xff : SQLITE_OK;
        busy_ = result == Check::Failed && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
        errorCode_ = db_ ? sqlite3_extended_errcode(db_) : errorCode_;
        Close();
    }
    return result;
}

bool Database::HoldsDatabaseHeader() const {
    sqlite3_file* file = nullptr;
    if (!db_ || sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods) {
        return true;  // nothing to read it with: not a reason to set the store aside
    }
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size == 0) {
        return true;
    }
    static constexpr char kHeader[16] = "SQLite format 3";  // with its NUL: 16 bytes
    char head[sizeof kHeader] = {};
    const int rc = file->pMethods->xRead(file, head, sizeof head, 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
        return true;  // a read that failed says nothing about what the file holds
    }
    return rc == SQLITE_OK && std::memcmp(head, kHeader, sizeof head) == 0;
}

void Database::Close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Database::NoteError() {
    error_ = db_ ? sqlite3_errmsg(db_) : "the database is not open";
    errorCode_ = db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE;
}

bool Database::Busy() const {
    const int primary = errorCode_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void Database::SetWait(std::chrono::milliseconds wait) {
    if (db_) {
        sqlite3_busy_timeout(db_, Milliseconds(wait));
    }
}

bool Database::HeldElsewhere(bool now) {
    if (!Busy()) {
        return false;
    }
    const auto time = std::chrono::steady_clock::now();
    if (!held_) {
        held_ = true;
        heldSince_ = time;
    }
    if (!heldSaid_ && (now || time - heldSince_ >= kQuietHeld)) {
        heldSaid_ = true;
        Log::Error("The store " + file_.string() + " is held by another program (" + error_ +
                   "); what the game writes to it is kept in memory and written once it is free");
    }
    return true;
}

void Database::WroteAgain() {
    if (heldSaid_) {
        Log::Info("The store " + file_.string() + " is free again");
    }
    held_ = heldSaid_ = false;
}

Statement Database::Prepare(std::string_view sql) {
    if (!db_) {
        NoteError();
        return {};
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        NoteError();
        sqlite3_finalize(stmt);
        return {};
    }
    return Statement(this, stmt);
}

bool Database::Exec(std::string_view sql) {
    if (!db_) {
        NoteError();
        return false;
    }
    const std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        NoteError();
        return false;
    }
    return true;
}

bool Database::Begin() {
    return Exec("BEGIN IMMEDIATE");
}

bool Database::Commit() {
    return Exec("COMMIT");
}

bool Database::Rollback() {
    if (!db_ || sqlite3_get_autocommit(db_)) {
        return true;
    }
    const std::string kept = error_;
    const bool ok = Exec("ROLLBACK");
    if (!error_.empty() && !kept.empty()) {
        error_ = kept;
    }
    return ok;
}

}  // namespace engine
