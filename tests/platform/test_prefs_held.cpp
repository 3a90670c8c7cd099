// The store when another program holds its file, and when the file holds what the game never
// writes (a whole number outside the game's range).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/database.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

int ErrorLines(const LogCapture& capture) {
    int count = 0;
    for (const LogLine& line : capture.Lines()) {
        count += line.level == LogLevel::Error;
    }
    return count;
}

class PrefsHeldTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override {
        Release();
        Log::SetStderr(true);
    }

    // Another program's connection holding the file as `BEGIN EXCLUSIVE` does, in a rollback
    // journal or in WAL mode.
    void Hold(bool wal) {
        ASSERT_EQ(sqlite3_open(file_.c_str(), &other_), SQLITE_OK);
        const std::string sql =
            std::string("PRAGMA journal_mode = ") + (wal ? "WAL" : "DELETE") + "; BEGIN EXCLUSIVE";
        ASSERT_EQ(sqlite3_exec(other_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Release() {
        if (other_) {
            sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other_);
            other_ = nullptr;
        }
    }
    // Sets a row of the prefs table as another program might have written it.
    void Store(const std::string& key, const std::string& sqlValue) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        const std::string sql = "INSERT OR REPLACE INTO prefs (key, type, ival, sval) VALUES ('" +
                                key + "', 0, " + sqlValue + ", NULL)";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    }

    testing::TempDir dir_;
    fs::path file_ = dir_ / "store" / "prefs.sqlite3";
    sqlite3* other_ = nullptr;
};

// Held in either journal mode: the values are read, saves give up, one line says so (at once when
// the game goes to the background), and the first save once the file is free writes every change.
TEST_F(PrefsHeldTest, AFileHeldByAnotherProgramKeepsTheValuesAndWritesThemOnceFree) {
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL" : "rollback journal");
        fs::remove_all(file_.parent_path());
        {
            Prefs prefs(file_);
            prefs.SetInt("TopScore", 700);
            prefs.SetString("userlanguage", "French");
            ASSERT_TRUE(prefs.Save());
        }
        Hold(wal);
        LogCapture capture;
        Prefs prefs(file_);
        EXPECT_EQ(prefs.GetInt("TopScore"), 700);
        EXPECT_EQ(prefs.GetString("userlanguage"), "French");
        for (int move = 1; move <= 5; ++move) {
            prefs.SetInt("Moves", move);
            EXPECT_FALSE(prefs.Save());
        }
        EXPECT_FALSE(prefs.Save(Prefs::Moment::Pausing));
        EXPECT_FALSE(prefs.Save(Prefs::Moment::Pausing));
        EXPECT_EQ(ErrorLines(capture), 1) << "one line, not one per save";
        EXPECT_EQ(prefs.GetInt("Moves"), 5) << "the values stay in memory";
        Release();
        // (A save in play may wait for the next try, a second later; pausing tries at once.)
        EXPECT_TRUE(prefs.Save(Prefs::Moment::Pausing));
        EXPECT_EQ(ErrorLines(capture), 1);
        EXPECT_TRUE(capture.Contains("again")) << "the first save that works says so";
        Prefs after(file_);
        EXPECT_EQ(after.GetInt("Moves"), 5);
        EXPECT_EQ(after.GetInt("TopScore"), 700);
    }
}

// A stored whole number outside the range of the game's integers is repaired with one line: the
// game's own value takes its place (for a growing key, this session's), and it is written at the
// next save.
TEST_F(PrefsHeldTest, AStoredNumberOutOfRangeIsRepairedOnce) {
    Prefs::DeclareGrowing("StatsMerges");
    {
        Prefs prefs(file_);
        prefs.SetInt("Startstimes", 3);
        ASSERT_TRUE(prefs.Save());
    }
    Store("TopScore", "-3794967296");
    Store("Adstimes", "9223372036854775807");
    Store("StatsMerges", "-5");  // a record below 0
    Store("Credit", "-5");       // any other key may be below 0
    {
        LogCapture capture;
        Prefs prefs(file_);
        EXPECT_EQ(ErrorLines(capture), 1);
        EXPECT_TRUE(capture.Contains("TopScore")) << capture.Lines()[0].text;
        EXPECT_EQ(prefs.GetInt("TopScore"), 0) << "never a wrapped number";
        EXPECT_FALSE(prefs.HasKey("Adstimes"));
        EXPECT_FALSE(prefs.HasKey("StatsMerges"));
        EXPECT_EQ(prefs.GetInt("Credit"), -5);
        EXPECT_EQ(prefs.GetInt("Startstimes"), 3);
        prefs.SetInt("TopScore", 13140);  // a game of 13,140 points ends
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(prefs.GetInt("TopScore"), 13140);
    }
    // Another copy stored an out-of-range best after this one read the store: this copy's wins.
    Store("TopScore", "5000000000");
    {
        LogCapture capture;
        Prefs prefs(file_);
        prefs.SetInt("TopScore", 14000);
        Store("TopScore", "-5000000000");
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(prefs.GetInt("TopScore"), 14000);
    }
    LogCapture capture;
    Prefs after(file_);
    EXPECT_EQ(ErrorLines(capture), 0) << "repaired for good";
    EXPECT_EQ(after.GetInt("TopScore"), 14000);
    EXPECT_FALSE(after.HasKey("Adstimes"));
    EXPECT_EQ(after.GetInt("Startstimes"), 3);
}

}  // namespace
}  // namespace engine
