// A small SQLite wrapper shared by the local services that keep tables in one file.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Database;

// One prepared statement. Values only ever reach SQL through Bind, never through the text.
// A statement must not outlive the database that prepared it.
class Statement {
  public:
    enum class Step { Row, Done, Error };

    Statement() = default;
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // False when preparing failed; every other call on it then fails harmlessly.
    bool Ok() const { return stmt_ != nullptr; }
    // Bind parameter index (1-based); false on a bad index or a statement that is not Ok.
    bool Bind(int index, int64_t value);
    bool Bind(int index, std::string_view value);
    bool BindNull(int index);
    // Runs one step: Row when a row is ready to read, Done at the end, Error otherwise.
    Step Next();
    // Runs the statement to its end; true when it finished without error.
    bool Run();
    // Makes the statement ready to run again and clears its bindings.
    void Reset();

    // Reading the current row (0-based columns). A missing or NULL value reads as 0 / "".
    bool IsNull(int column) const;
    int64_t Int(int column) const;
    std::string Text(int column) const;

  private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    // True for SQLITE_OK; otherwise notes the database's error.
    bool Bound(int rc);

    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// An open SQLite file, in WAL mode with synchronous=FULL. Never throws.
class Database {
  public:
    // Whether each commit waits for the disk (synchronous=FULL, the default) or only for the
    // system (synchronous=NORMAL: a commit still survives the program being killed, not a power
    // cut). For files opened from then on; the simulator's temporary folder, removed when its run
    // ends, needs no flush at every save.
    static void SetFlushEachCommit(bool flush) { FlushEachCommit() = flush; }

    // How long an operation waits for another connection that holds the file (a copy of the game
    // in the middle of its save holds it for milliseconds; another program may hold it for good).
    // What the game does while it plays waits a frame's worth at most; the open at the start, and
    // a save before quitting, may wait longer.
    static constexpr std::chrono::milliseconds kFrameWait{50};
    static constexpr std::chrono::milliseconds kOpenWait{400};
    static constexpr std::chrono::milliseconds kQuitWait{1000};

    // Opens or creates file, creating its folder, waiting at most wait in all for other
    // connections' locks (later operations wait kFrameWait). A file that is not a database or fails
    // its integrity check is moved aside as "<file>.corrupt-<timestamp>" (with its -wal and -shm
    // files), with one error line naming both, and a fresh database takes its place. A failure that
    // cannot be mended (folder not writable, file locked) gives a database that is not Ok, with
    // the reason in LastError(); the caller logs it and carries on without the file.
    static std::shared_ptr<Database> Open(const std::filesystem::path& file,
                                          std::chrono::milliseconds wait = kOpenWait);
    // Opens an existing file to read only, for when Open cannot write to it (a read-only folder
    // or medium, a full disk, another program holding it): creates, moves and changes nothing,
    // and reads the file as it is when even the read locks cannot be had within kFrameWait. Not Ok
    // when the file is missing or unreadable.
    static std::shared_ptr<Database> OpenToRead(const std::filesystem::path& file);

    // Renames file, with its -wal and -shm, to "<file>.corrupt-<timestamp>" (as Open does with an
    // unusable file) and returns the new name; empty, with the reason in error, when it could not.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool Ok() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    // The message of the latest failed operation on this database.
    const std::string& LastError() const { return error_; }
    // True when the latest failed operation failed on another connection's lock.
    bool Busy() const;
    // How long later operations wait for another connection's lock.
    void SetWait(std::chrono::milliseconds wait);

    // For a user of the file whose latest operation failed: true when another connection held
    // the file (Busy), so that the caller keeps what it meant to write and tries again later,
    // saying nothing itself. The database says it in one error line for a run of such failures
    // among all its users, once the run has lasted kQuietHeld (a copy of the game in the middle
    // of its save is no news), or at once when now is set (the player is leaving: there may be
    // no later). False for any other failure, which the caller reports as before.
    bool HeldElsewhere(bool now = false);
    // For a user of the file whose write worked: ends a run of HeldElsewhere failures, with an
    // information line when the run was said.
    void WroteAgain();
    static constexpr std::chrono::seconds kQuietHeld{1};
    // Where the unusable file was moved by Open; empty when nothing was moved.
    const std::filesystem::path& MovedAside() const { return movedAside_; }
    // From Open: the file is unusable and could not be moved aside (so it is not to be read).
    bool Unusable() const { return unusable_; }
    // From OpenToRead: what it reads may be older than the file's latest saves (it was read as
    // immutable while its journal holds later ones).
    bool Stale() const { return stale_; }

    // Prepares one statement; check Ok() on the result.
    Statement Prepare(std::string_view sql);
    // Runs fixed SQL (no values from outside: use Prepare and Bind for those).
    bool Exec(std::string_view sql);

    // BEGIN IMMEDIATE: takes the write lock at once, so a busy file fails here, not half-way.
    bool Begin();
    bool Commit();
    // Rolls back an open transaction; does nothing when none is open (SQLite may already have
    // ended it after a failure). Keeps LastError() of the failure that led here.
    bool Rollback();

    // True when the first bytes of the open file are an SQLite file's header, or the file is
    // shorter than a header only because it is empty; false when something else was written
    // over it. Read through the descriptor SQLite holds: opening and closing the file anew would
    // drop every POSIX lock this process holds on it, SQLite's own included, and let another
    // process write into a transaction of this one.
    bool HoldsDatabaseHeader() const;

    // The raw handle, for what this wrapper does not cover; null when not Ok.
    sqlite3* Handle() const { return db_; }

  private:
    static bool& FlushEachCommit() {
        static bool flush = true;
        return flush;
    }
    friend class Statement;
    explicit Database(std::filesystem::path file) : file_(std::move(file)) {}
    enum class Check { Healthy, Unusable, Failed };
    Check OpenAndCheck(std::chrono::milliseconds wait);
    void Close();
    void NoteError();

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    bool unusable_ = false;
    bool stale_ = false;
    bool busy_ = false;  // the latest OpenAndCheck failed on another connection's lock
    sqlite3* db_ = nullptr;
    std::string error_;
    int errorCode_ = 0;  // SQLite's extended code of the latest failure
    // A run of failures on another connection's lock: since when, and whether it was said.
    bool held_ = false, heldSaid_ = false;
    std::chrono::steady_clock::time_point heldSince_{};
};

// Begins a transaction; rolls it back on destruction unless Commit() succeeded.
class Transaction {
  public:
    explicit Transaction(Database& db) : db_(db), open_(db.Begin()) {}
    ~Transaction() {
        if (open_) {
            db_.Rollback();
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when BEGIN failed.
    bool Ok() const { return open_; }
    // True when the transaction's changes are on disk.
    bool Commit() {
        if (!open_ || !db_.Commit()) {
            return false;
        }
        open_ = false;
        return true;
    }

  private:
    Database& db_;
    bool open_;
};

}  // namespace engine
