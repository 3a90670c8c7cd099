/*
 * Checks the key-value store that keeps settings in memory and writes them to an SQLite file when
 * Save is called. The usual pattern is to set values, save, let the Prefs object go out of scope
 * so that its connection closes, and open a second one to see what really reached the disk. Other
 * tests prepare the file first, by damaging it, locking it through a raw SQLite connection or
 * taking away write access, and then check that play goes on with the values in memory. They also
 * count log lines, because a lasting problem must be reported once and not at every save. The
 * fixture gives each test its own folder and keeps stderr quiet.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/log.h"
#include "temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that damaged stores compare byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The stream is a temporary, so the bytes are flushed and the
// file closed before the call returns.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Finds files that were set aside, by the mark in their names. A journal moved along with its
// store carries the mark too and counts as one more. The folder must exist, or the iterator
// throws.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

int ErrorLines(const LogCapture& capture) {
    int count = 0;
    for (const LogLine& line : capture.Lines()) {
        // The comparison adds 1 for an error line and 0 for any other level.
        count += line.level == LogLevel::Error;
    }
    return count;
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }

    testing::TempDir dir_;
    // Built from dir_, which must stay declared above it. The "store" folder does not exist yet:
    // Prefs makes it, but a test that plants a file there has to create it first.
    fs::path file_ = dir_ / "store" / "prefs.sqlite3";
};

TEST_F(PrefsTest, ValuesRoundTripWithDefaults) {
    Prefs prefs(file_);
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);
    EXPECT_EQ(prefs.GetString("missing", "none"), "none");
    EXPECT_FALSE(prefs.HasKey("missing"));

    prefs.SetInt("score", 120);
    prefs.SetString("language", "de");
    EXPECT_EQ(prefs.GetInt("score"), 120);
    EXPECT_EQ(prefs.GetString("language"), "de");
    // A key of the other kind reads as the default.
    EXPECT_EQ(prefs.GetInt("language", -1), -1);
    EXPECT_EQ(prefs.GetString("score", "x"), "x");

    // Setting a key with the other kind replaces the old value entirely, so the number 120 is gone
    // and GetInt falls back to 0.
    prefs.SetString("score", "now a string");
    EXPECT_EQ(prefs.GetInt("score"), 0);
    EXPECT_EQ(prefs.GetString("score"), "now a string");

    prefs.DeleteKey("language");
    EXPECT_FALSE(prefs.HasKey("language"));
    EXPECT_EQ(prefs.GetString("language", "en"), "en");
}

TEST_F(PrefsTest, SavedValuesSurviveReopeningAndOnlySavedOnes) {
    // Used both as key and as value. Quotes, SQL and bytes outside ASCII must come back unchanged,
    // which would fail if text were pasted into the statements.
    const std::string awkward = "it's \"quoted\"; DROP TABLE prefs; -- \xC3\xA9\xE6\x97\xA5";
    {
        Prefs prefs(file_);
        EXPECT_TRUE(prefs.Db() && prefs.Db()->Ok());
        prefs.SetInt("highest", INT_MAX);
        prefs.SetInt("lowest", INT_MIN);
        prefs.SetInt("zero", 0);
        prefs.SetString("empty", "");
        prefs.SetString(awkward, awkward);
        prefs.SetInt("doomed", 5);
        EXPECT_TRUE(prefs.Dirty());
        EXPECT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.Dirty());

        prefs.DeleteKey("doomed");
        prefs.SetInt("zero", 9);
        EXPECT_TRUE(prefs.Save());
        // These two changes are left unsaved when the scope ends. Destroying the store must not
        // write them, so the reopened one reads 9 for "zero" and has no "unsaved".
        prefs.SetInt("unsaved", 1);
        prefs.SetInt("zero", 10);
    }
    Prefs prefs(file_);
    EXPECT_EQ(prefs.GetInt("highest"), INT_MAX);
    EXPECT_EQ(prefs.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("zero"), 9);
    EXPECT_TRUE(prefs.HasKey("empty"));
    // An empty string is a stored value, distinct from a missing key, so the default is not
    // returned.
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString(awkward), awkward);
    EXPECT_FALSE(prefs.HasKey("doomed"));
    EXPECT_FALSE(prefs.HasKey("unsaved"));
    EXPECT_FALSE(prefs.Dirty());
}

TEST_F(PrefsTest, StoreWithoutFileKeepsValuesAndSaves) {
    Prefs prefs;
    prefs.SetInt("a", 1);
    // With no file there is nothing that can fail: Save reports success and clears the dirty flag.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.Dirty());
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_EQ(prefs.Db(), nullptr);
    EXPECT_TRUE(prefs.File().empty());
}

TEST_F(PrefsTest, ASaveListenerHearsTheKeysBeforeAndOnceTheyAreOnDisk) {
    Prefs prefs(file_);
    std::vector<std::string> heard;
    prefs.SetSaveListener([&](Prefs::SaveStep step, const std::vector<std::string>& keys) {
        std::string line = step == Prefs::SaveStep::Writing ? "writing" : "written";
        for (const std::string& key : keys) {
            line += " " + key;
        }
        heard.push_back(line);
    });
    prefs.SetInt("TopScore", 10);
    prefs.SetString("userlanguage", "French");
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(prefs.Save());  // nothing changed: nothing written, nothing heard
    EXPECT_TRUE(prefs.IsString("userlanguage"));
    EXPECT_FALSE(prefs.IsString("TopScore"));

    // SQLite now refuses writes on this connection. The listener hears "writing" for the third
    // save but no "written", which is why the expected list ends with a lone "writing TopScore".
    ASSERT_TRUE(prefs.Db()->Exec("PRAGMA query_only = 1"));
    prefs.SetInt("TopScore", 20);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(heard,
              (std::vector<std::string>{"writing TopScore userlanguage",
                                        "written TopScore userlanguage", "writing TopScore"}));
}

// Each way of making the disk refuse a write, set on the store's own connection.
struct WriteFailure {
    const char* name;
    const char* pragma;
    const char* undo;
    // Part of SQLite's own error text, which the logged line must contain.
    const char* message;
};

// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const WriteFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class PrefsWriteFailureTest : public PrefsTest,
                              public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(PrefsWriteFailureTest, FailedSaveWritesNothingKeepsValuesAndRetries) {
    const WriteFailure& failure = GetParam();
    Prefs prefs(file_);
    prefs.SetInt("kept", 1);
    ASSERT_TRUE(prefs.Save());

    // SQLite does not lower max_page_count below the present size of the file, so a limit of 1
    // means that the file cannot grow. The write then has to need new pages to fail, hence the
    // large string below.
    ASSERT_TRUE(prefs.Db()->Exec(failure.pragma));
    prefs.SetInt("a", 2);
    prefs.SetInt("kept", 3);
    prefs.SetString("b", std::string(200000, 'z'));  // more than the file has room for
    // A delete followed by a set of the same key within one save must end as the set: 4 in memory
    // now, and 4 in the file after the retry. Until then the file keeps the 1 saved earlier.
    prefs.DeleteKey("kept");
    prefs.SetInt("kept", 4);

    LogCapture capture;
    EXPECT_FALSE(prefs.Save());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    // The one line must name both the file and SQLite's reason.
    EXPECT_NE(capture.Lines()[0].text.find(file_.string()), std::string::npos)
        << capture.Lines()[0].text;
    EXPECT_NE(capture.Lines()[0].text.find(failure.message), std::string::npos)
        << capture.Lines()[0].text;
    EXPECT_TRUE(prefs.Dirty());
    EXPECT_EQ(prefs.GetInt("a"), 2);
    EXPECT_EQ(prefs.GetInt("kept"), 4);
    // Every later save fails the same way while the disk refuses; the line said so already.
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(capture.Lines().size(), 1u);

    {
        // The failed save was one transaction: none of it reached the file.
        Prefs other(file_);
        EXPECT_FALSE(other.HasKey("a"));
        EXPECT_FALSE(other.HasKey("b"));
        EXPECT_EQ(other.GetInt("kept"), 1);
    }

    ASSERT_TRUE(prefs.Db()->Exec(failure.undo));
    // Nothing is set again before this call, so it succeeds in full only if the failed saves kept
    // their list of changes. The reads at the end of the test confirm that.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.Dirty());
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[1].text, "Saved preferences to " + file_.string() + " again");
    // Once saves go through, the next failure is news again.
    ASSERT_TRUE(prefs.Db()->Exec(failure.pragma));
    prefs.SetInt("a", 5);
    // The first string is in the file by now and the page limit settles at that larger size, so
    // only a still bigger value makes the DiskFull case fail again.
    prefs.SetString("c", std::string(400000, 'y'));  // beyond what the file has grown to
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(capture.Lines().size(), 3u);
    ASSERT_TRUE(prefs.Db()->Exec(failure.undo));
    EXPECT_TRUE(prefs.Save());
    Prefs reopened(file_);
    EXPECT_EQ(reopened.GetInt("a"), 5);
    EXPECT_EQ(reopened.GetInt("kept"), 4);
    EXPECT_EQ(reopened.GetString("b").size(), 200000u);
}

// The last argument turns each case's name into the test's suffix, such as ReadOnly, in place of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Failures, PrefsWriteFailureTest,
                         ::testing::Values(WriteFailure{"ReadOnly", "PRAGMA query_only = 1",
                                                        "PRAGMA query_only = 0", "readonly"},
                                           WriteFailure{"DiskFull", "PRAGMA max_page_count = 1",
                                                        "PRAGMA max_page_count = 1000000", "full"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Files that are not a usable store, each made from a healthy store or from nothing.
struct Damage {
    const char* name;
    // Leaves a damaged file at the given path; the folder must already be there.
    void (*make)(const fs::path& file);
};

// Writes the same pattern on each run: the first bytes are 7, 138 and 13, which is not how an
// SQLite file begins. The journal beside it lets tests see what becomes of a leftover -wal file.
void Garbage(const fs::path& file) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) {
        bytes += static_cast<char>((i * 131 + 7) % 256);
    }
    WriteFile(file, bytes);
    WriteFile(file.string() + "-wal", "stale journal");
}

// At 37 bytes this is even shorter than the 100-byte header of an SQLite file.
void TextFile(const fs::path& file) {
    WriteFile(file, "{\"settings\": \"from another program\"}\n");
}

// A real store whose table pages are overwritten: the header still says SQLite.
void DamagedPages(const fs::path& file) {
    {
        Prefs prefs(file);
        // 300 values of 100 characters make at least 30,000 bytes, enough to spread over several
        // pages beyond the first.
        for (int i = 0; i < 300; ++i) {
            prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
        ASSERT_TRUE(prefs.Save());
    }
    // With a journal left behind, the main file might lack some rows, and SQLite could take good
    // pages from the journal in place of the damaged ones.
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));  // checkpointed on close
    std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // The first 4096 bytes stay as they are, so the file still opens as SQLite and the damage
    // shows only when later pages are read.
    for (size_t i = 4096; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
    }
    WriteFile(file, bytes);
}

// A real store whose row of "TopScore" reads another key while its index still finds "TopScore".
// A quick check passes such a file; a save, which finds its row by the index, would then write
// onto the wrong row and report success.
void IndexDisagreesWithRows(const fs::path& file) {
    {
        Prefs prefs(file);
        prefs.SetInt("TopScore", 4560);
        ASSERT_TRUE(prefs.Save());
    }
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));  // checkpointed on close
    sqlite3* db = nullptr;
    // Opened read-only, as this connection only has to find where the table lies.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // The root page tells where the table's rows start. So small a table fits on that one page,
    // while the index on the key has a page of its own.
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size()) "
                       "FROM sqlite_master WHERE name = 'prefs'",
                       -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const size_t root = static_cast<size_t>(sqlite3_column_int(stmt, 0));
    const size_t pageSize = static_cast<size_t>(sqlite3_column_int(stmt, 1));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::string bytes = ReadFile(file);
    // SQLite numbers pages from 1, so page n covers the bytes from (n - 1) * pageSize up to n *
    // pageSize. With root 2 and pages of 4096, the search starts at byte 4096 and the match must
    // lie below 8192.
    const size_t at = bytes.find("TopScore", (root - 1) * pageSize);
    ASSERT_LT(at, root * pageSize);  // in the table's page, not the index's
    // The new key has the same eight characters in length, so the record's sizes and offsets stay
    // valid and only the index disagrees with the row.
    bytes.replace(at, 8, "Soundore");
    WriteFile(file, bytes);
}

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class PrefsCorruptFileTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsCorruptFileTest, UnusableFileIsMovedAsideAndAFreshStoreWorks) {
    fs::create_directories(file_.parent_path());
    GetParam().make(file_);
    // Kept from before the store is opened, to prove that the file set aside is the damaged one,
    // byte for byte.
    const std::string damaged = ReadFile(file_);

    LogCapture capture;
    {
        Prefs prefs(file_);
        ASSERT_EQ(capture.Lines().size(), 1u);
        const std::string& line = capture.Lines()[0].text;
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);

        ASSERT_TRUE(prefs.Db() && prefs.Db()->Ok());
        const fs::path aside = prefs.Db()->MovedAside();
        EXPECT_EQ(aside.parent_path(), file_.parent_path());
        // The whole name has to match: the store's own name, the mark, then eight digits and six
        // digits.
        EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                     std::regex(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6})")))
            << aside;
        EXPECT_EQ(ReadFile(aside), damaged);
        EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
        // The new store may have a -wal file of its own, so its mere presence is no failure. Only
        // the old content would be, since a leftover journal does not belong to the new file.
        EXPECT_FALSE(fs::exists(file_.string() + "-wal") &&
                     ReadFile(file_.string() + "-wal") == "stale journal");

        // The DamagedPages case did store "key1", so finding it here would mean that old content
        // leaked into the fresh store.
        EXPECT_FALSE(prefs.HasKey("key1"));
        prefs.SetInt("fresh", 1);
        EXPECT_TRUE(prefs.Save());
    }
    Prefs reopened(file_);
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    // Still the one line from the first opening: the replacement store opens without complaint.
    EXPECT_EQ(capture.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsCorruptFileTest,
                         ::testing::Values(Damage{"Garbage", Garbage}, Damage{"TextFile", TextFile},
                                           Damage{"DamagedPages", DamagedPages},
                                           Damage{"IndexDisagreesWithRows",
                                                  IndexDisagreesWithRows}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, CorruptionsInTheSameSecondKeepEveryCopy) {
    fs::create_directories(file_.parent_path());
    std::vector<fs::path> aside;
    // Three rounds normally fall within the same second, where a name made from the time alone
    // would repeat and one copy would overwrite another. Each store closes at the end of its
    // round, before the next write breaks the file again.
    for (int i = 0; i < 3; ++i) {
        WriteFile(file_, "broken " + std::to_string(i) + std::string(200, '#'));
        Prefs prefs(file_);
        ASSERT_TRUE(prefs.Db() && prefs.Db()->Ok());
        aside.push_back(prefs.Db()->MovedAside());
    }
    EXPECT_EQ(CorruptCopies(file_.parent_path()).size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The first eight characters, such as "broken 2", tell which round a copy came from, so
        // each reported path must lead to its own file.
        EXPECT_EQ(ReadFile(aside[static_cast<size_t>(i)]).substr(0, 8),
                  "broken " + std::to_string(i));
    }
}

TEST_F(PrefsTest, GarbageJournalIsMovedAlongsideTheStore) {
    fs::create_directories(file_.parent_path());
    Garbage(file_);
    LogCapture capture;
    Prefs prefs(file_);
    ASSERT_TRUE(prefs.Db() && prefs.Db()->Ok());
    const fs::path aside = prefs.Db()->MovedAside();
    ASSERT_FALSE(aside.empty());
    // The journal keeps its suffix after the new name, so the store and its journal still belong
    // together.
    EXPECT_EQ(ReadFile(aside.string() + "-wal"), "stale journal");
}

TEST_F(PrefsTest, EmptyFileIsAFreshStoreNotACorruptOne) {
    fs::create_directories(file_.parent_path());
    // SQLite treats a file of zero bytes as a valid, empty database.
    WriteFile(file_, "");
    LogCapture capture;
    Prefs prefs(file_);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(CorruptCopies(file_.parent_path()).empty());
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Save());
}

TEST_F(PrefsTest, StoreLockedByAnotherProgramIsNotMovedAside) {
    {
        Prefs prefs(file_);
        prefs.SetInt("precious", 42);
        ASSERT_TRUE(prefs.Save());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // The update stays in an open transaction, so 43 is not committed and 42 remains the value a
    // reader should see.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "UPDATE prefs SET ival = 43",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture capture;
        Prefs locked(file_);
        // No usable connection comes out of a locked file, yet the value is still read and the
        // file is left in its place.
        EXPECT_EQ(locked.Db(), nullptr);
        EXPECT_EQ(locked.GetInt("precious"), 42) << "what the file holds is read all the same";
        EXPECT_EQ(ErrorLines(capture), 1);
        EXPECT_TRUE(CorruptCopies(file_.parent_path()).empty());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlasts the transaction; closing the connection is what
    // frees the file.
    sqlite3_close(other);
    Prefs prefs(file_);
    EXPECT_EQ(prefs.GetInt("precious"), 42);
}

// A file another program holds locked at the start is read; once the lock is gone, a save writes
// to it, unless what was read came from an older checkpoint than the file's journal holds
// (writing then could put a lower best score over a higher one).
TEST_F(PrefsTest, AFileLockedAtTheStartIsWrittenOnceFreeUnlessItWasReadStale) {
    for (const bool journalled : {false, true}) {
        SCOPED_TRACE(journalled ? "the other program's writes wait in the journal" : "no writes");
        fs::remove_all(file_.parent_path());
        {
            Prefs prefs(file_);
            prefs.SetInt("best", 42);
            ASSERT_TRUE(prefs.Save());
        }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
        // Without BEGIN the update commits at once, into the journal, and the locking mode keeps
        // the file held. The other case takes the lock and writes nothing.
        const std::string lock = std::string("PRAGMA locking_mode = EXCLUSIVE; ") +
                                 (journalled ? "UPDATE prefs SET ival = 43" : "BEGIN EXCLUSIVE");
        ASSERT_EQ(sqlite3_exec(other, lock.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        LogCapture capture;
        Prefs prefs(file_);
        // Both cases read 42, but in the journalled one the newer 43 is still waiting in the
        // journal, so that 42 is out of date.
        EXPECT_EQ(prefs.GetInt("best"), 42);
        EXPECT_EQ(capture.Contains("last checkpoint"), journalled);
        prefs.SetInt("best", 50);
        // Has a transaction to end only in the case that began one; the journalled update is
        // committed already.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        // After a stale read the save is refused and the other program's 43 stays. Otherwise 50 is
        // written, and a line containing "again" tells that saves work.
        EXPECT_EQ(prefs.Save(), !journalled);
        EXPECT_EQ(ErrorLines(capture), 1);
        EXPECT_EQ(capture.Contains("again"), !journalled);
        EXPECT_EQ(Prefs(file_).GetInt("best"), journalled ? 43 : 50);
    }
}

TEST_F(PrefsTest, FolderThatCannotBeMadeFallsBackToMemoryUntilItCanBe) {
    WriteFile(dir_ / "occupied", "a file where the folder should be");
    // Uses a plain file as the parent folder, so the folder cannot be made until that file is
    // removed.
    const fs::path impossible = dir_ / "occupied" / "prefs.sqlite3";
    LogCapture capture;
    Prefs prefs(impossible);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(capture.Lines()[0].text.find(impossible.string()), std::string::npos);
    EXPECT_EQ(prefs.Db(), nullptr);

    prefs.SetInt("score", 10);
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("score"), 10);
    EXPECT_TRUE(prefs.Dirty());
    // Two failed saves add nothing to the line logged when the store was opened.
    EXPECT_EQ(capture.Lines().size(), 1u);

    // Once the folder can be made, the next save makes the store and writes what changed.
    fs::remove(dir_ / "occupied");
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(capture.Contains("again"));
    EXPECT_EQ(Prefs(impossible).GetInt("score"), 10);
}

TEST_F(PrefsTest, ReadOnlyFolderKeepsPlayGoing) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root, which writes into read-only folders anyway; the "
                        "test prefs_read_only_folder runs this as an unprivileged user";
    }
    {
        Prefs prefs(file_);
        prefs.SetInt("before", 1);
        ASSERT_TRUE(prefs.Save());
    }
    // Without write permission on the folder, SQLite cannot create the journal files it needs
    // beside the store, even though the store itself can be read.
    fs::permissions(file_.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture capture;
    {
        Prefs prefs(file_);
        EXPECT_EQ(prefs.GetInt("before"), 1) << "what the file holds counts in this session";
        prefs.SetInt("after", 2);
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(prefs.GetInt("after"), 2);
        EXPECT_EQ(ErrorLines(capture), 1);
        EXPECT_TRUE(CorruptCopies(file_.parent_path()).empty());
    }
    // Given back before the last read and before the temporary folder is cleaned up, since files
    // cannot be deleted from a folder without write permission. The checks above are EXPECTs,
    // which do not leave the test early, so this line is reached even when one fails.
    fs::permissions(file_.parent_path(), fs::perms::owner_all);
    Prefs prefs(file_);
    EXPECT_EQ(prefs.GetInt("before"), 1);
}

}  // namespace
}  // namespace engine
