// The persistent key-value store.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Database;

// Integers and strings by key, kept in memory and written to an SQLite file by Save().
// A store that cannot be opened or read is moved aside with an error line and the game starts
// on a fresh one; a store that cannot be written to at all (a read-only folder, a full disk)
// is read as it stands and the session goes on in memory; a write that fails logs an error line
// and keeps the values in memory. No operation throws.
class Prefs {
  public:
    // A store with no file: values live as long as the object (tests, and the fallback).
    Prefs();
    // Opens or creates the store in file (its folder is created when missing).
    explicit Prefs(const std::filesystem::path& file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The integer under key; def when the key is missing or holds a string.
    int GetInt(std::string_view key, int def = 0) const;
    // The string under key; def when the key is missing or holds an integer.
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // Every key held, in order.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(values_.size());
        for (const auto& entry : values_)
            keys.push_back(entry.first);
        return keys;
    }
    // True when key holds a string; false for an integer or a missing key.
    bool IsString(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Keys whose stored value only ever grows (a best score, a record). A save writes the larger
    // of the stored value and this process's, and reads the larger back, so another copy of the
    // game on the same store (a second program, a second browser tab) never sets them back.
    // "TopScore" is one from the start; declare more once, before their first save:
    //     engine::Prefs::DeclareGrowing("LongestChain");
    static void DeclareGrowing(std::string_view key) { GrowingKeys().emplace(key); }
    // True when key was declared only-growing.
    static bool IsGrowing(std::string_view key) {
        return GrowingKeys().find(key) != GrowingKeys().end();
    }

    // When a save happens, which decides how long it may wait for another program that holds
    // the file, and when a file held that way is said. Playing: a frame's worth at most, and
    // said once it has been held for a second (another copy of the game in the middle of its own
    // save is no news). Pausing: the same wait, said at once (the system may end a paused game).
    // Quitting: up to a second, said at once.
    enum class Moment { Playing, Pausing, Quitting };

    // Writes every key changed since the last successful save in one transaction; the keys this
    // process did not change are left as stored (another copy may have written them). Returns true
    // when they are on disk (or when there is nothing to write / no file). On failure nothing of
    // this save is written, one error line names the file and the reason (once, for a run of
    // failures: the first save that works again says so in an information line), and the keys
    // stay changed so that the next Save tries again. A file another program holds makes a save
    // give up within the wait its moment allows, never longer. A store whose file could not be
    // opened returns false without further lines (the open said so once); when that file was
    // read whole at the start, a save tries to open it again (see Reopen) and, once it opens,
    // writes what changed, with the information line.
    bool Save(Moment moment = Moment::Playing);
    // True while keys have changed since the last successful save.
    bool Dirty() const { return !changed_.empty(); }
    // The file behind the store; empty for a store with no file.
    const std::filesystem::path& File() const { return file_; }
    // The database the store lives in, shared with other local services (null with no file, or
    // when the file could not be opened).
    std::shared_ptr<Database> Db() const { return db_; }

    // What a save listener hears of a Save() that writes to the file: its keys when the write
    // begins, then the same keys once they are on disk (a failed save is heard only beginning).
    enum class SaveStep { Writing, Written };
    using SaveListener = std::function<void(SaveStep step, const std::vector<std::string>& keys)>;
    // Hears every later save that writes to the file; for checks of what a crash may lose.
    void SetSaveListener(SaveListener listener) { saveListener_ = std::move(listener); }

  private:
    using Value = std::variant<int, std::string>;
    static std::set<std::string, std::less<>>& GrowingKeys() {
        static std::set<std::string, std::less<>> keys{"TopScore"};
        return keys;
    }
    // Each backend defines the one it reads with. The browser's: reads the store's item.
    void Load();
    // The desktop's: reads every entry of db into memory; false when db holds no store or could
    // not be read.
    bool ReadFrom(Database& db);
    // For a store whose file could not be opened at the start but was read whole: opens it
    // again, waiting at most wait for another program's lock (after an attempt that failed on
    // one, not before kReopenInterval unless the game is leaving); true when saves can go to it
    // now.
    bool Reopen(std::chrono::milliseconds wait, bool leaving);
    // The desktop's: true when the file at the store's path is no longer the one opened (deleted,
    // or replaced by another file); says so in one line and opens a new store there, into which
    // the next write puts every value of this session.
    bool Replaced();
    // The desktop's: makes the prefs table of db right, moving one of another shape aside.
    bool PrepareTable(Database& db);
    static constexpr std::chrono::seconds kReopenInterval{1};

    std::filesystem::path file_;
    std::shared_ptr<Database> db_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> changed_;
    bool failing_ = false;  // the latest save failed
    bool reopen_ = false;   // the file could not be opened, was read whole, and may be later
    std::chrono::steady_clock::time_point nextReopen_{};
    SaveListener saveListener_;
    // The desktop's: the device and inode of the file opened, to tell when it is replaced.
    uint64_t fileDevice_ = 0, fileInode_ = 0;
    // The browser's: the item was there at the start or has been written since, so that an item
    // gone at a save was cleared under the game.
    bool itemSeen_ = false;
};

}  // namespace engine
