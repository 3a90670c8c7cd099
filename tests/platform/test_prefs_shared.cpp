// The store shared or changed under it: two copies of the game on one file, a prefs table of
// another shape, a file deleted or written over while the game runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/database.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

int ErrorLines(const LogCapture& capture) {
    int count = 0;
    for (const LogLine& line : capture.Lines()) {
        count += line.level == LogLevel::Error;
    }
    return count;
}

class PrefsSharedTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }

    testing::TempDir dir_;
    fs::path file_ = dir_ / "store" / "prefs.sqlite3";
};

// Two copies of the game on one store: each save writes only what its copy changed, and a key
// that only grows keeps the larger of what either stored, in the file and in both copies.
TEST_F(PrefsSharedTest, TwoCopiesOnOneStoreLoseNothing) {
    Prefs::DeclareGrowing("LongestChain");
    {
        Prefs seed(file_);
        seed.SetInt("TopScore", 0);
        ASSERT_TRUE(seed.Save());
    }
    Prefs early(file_);  // started first: reads a best score of 0
    Prefs late(file_);
    late.SetInt("TopScore", 10500);
    late.SetInt("LongestChain", 9);
    late.SetString("Language", "French");
    ASSERT_TRUE(late.Save());

    early.SetInt("TopScore", 30);
    early.SetInt("LongestChain", 4);
    early.SetInt("Sound", 0);
    ASSERT_TRUE(early.Save());
    EXPECT_EQ(early.GetInt("TopScore"), 10500) << "the copy that saved last now knows the best";
    EXPECT_EQ(early.GetInt("LongestChain"), 9);

    late.SetInt("TopScore", 10600);
    ASSERT_TRUE(late.Save());
    early.SetInt("Sound", 1);  // any later save of the other copy refreshes its growing keys
    ASSERT_TRUE(early.Save());
    EXPECT_EQ(early.GetInt("TopScore"), 10600);

    Prefs after(file_);
    EXPECT_EQ(after.GetInt("TopScore"), 10600);
    EXPECT_EQ(after.GetInt("LongestChain"), 9);
    EXPECT_EQ(after.GetString("Language"), "French") << "a key the other copy never changed";
    EXPECT_EQ(after.GetInt("Sound"), 1);
    EXPECT_TRUE(Prefs::IsGrowing("TopScore"));
    EXPECT_FALSE(Prefs::IsGrowing("Sound"));
}

// A prefs table of another shape (what an older or newer build leaves) is moved aside, never
// dropped; what it says is carried over and the saves work again.
TEST_F(PrefsSharedTest, ATableOfAnotherShapeIsMovedAsideAndItsValuesCarriedOver) {
    struct Case {
        const char* sql;
        int carried;
    } cases[] = {
        {"CREATE TABLE prefs (key TEXT, type INTEGER, ival INTEGER, sval TEXT);"
         "INSERT INTO prefs VALUES ('TopScore', 0, 500, NULL), ('Language', 1, NULL, 'French');",
         2},
        {"CREATE TABLE prefs (key TEXT PRIMARY KEY, value, extra);"
         "INSERT INTO prefs VALUES ('TopScore', 500, 1), ('Language', 'French', 2),"
         "('Odd', x'00', 3);",
         2},
        {"CREATE TABLE prefs (id INTEGER, data BLOB); INSERT INTO prefs VALUES (1, x'01');", 0},
    };
    for (const Case& c : cases) {
        fs::remove_all(file_.parent_path());
        fs::create_directories(file_.parent_path());
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
        sqlite3_close(raw);
        LogCapture capture;
        {
            Prefs prefs(file_);
            ASSERT_EQ(ErrorLines(capture), 1) << c.sql;
            EXPECT_TRUE(capture.Contains("had another shape")) << capture.Lines()[0].text;
            EXPECT_TRUE(capture.Contains("carried over " + std::to_string(c.carried) + " entries"))
                << capture.Lines()[0].text;
            if (c.carried > 0) {
                EXPECT_EQ(prefs.GetInt("TopScore"), 500) << c.sql;
                EXPECT_EQ(prefs.GetString("Language"), "French") << c.sql;
            }
            prefs.SetInt("Sound", 1);
            EXPECT_TRUE(prefs.Save()) << c.sql;
        }
        Prefs again(file_);
        EXPECT_EQ(ErrorLines(capture), 1) << "the new table is of the right shape";
        EXPECT_EQ(again.GetInt("Sound"), 1);
        std::shared_ptr<Database> db = Database::Open(file_);
        int aside = 0;
        Statement tables =
            db->Prepare("SELECT name FROM sqlite_master WHERE name LIKE 'prefs_aside_%'");
        while (tables.Next() == Statement::Step::Row)
            ++aside;
        EXPECT_EQ(aside, 1) << "the old table is kept";
    }
}

// A store deleted or replaced while the game runs is noticed at the next save, which writes every
// value of the session to a new store there, with one line.
TEST_F(PrefsSharedTest, AStoreReplacedWhileRunningGetsTheSessionsValuesAtTheNextSave) {
    enum class How { Deleted, RenamedOver, WrittenOver };
    for (How how : {How::Deleted, How::RenamedOver, How::WrittenOver}) {
        fs::remove_all(file_.parent_path());
        LogCapture capture;
        {
            Prefs prefs(file_);
            prefs.SetInt("TopScore", 800);
            prefs.SetString("Language", "German");
            ASSERT_TRUE(prefs.Save());
            prefs.SetInt("Sound", 0);
            ASSERT_TRUE(prefs.Save());
            std::error_code ec;
            if (how == How::WrittenOver) {
                // The same file written over in place, its journal left beside it.
                WriteFile(file_, std::string(8192, 'x'));
            } else {
                for (const char* suffix : {"", "-wal", "-shm"})
                    fs::remove(fs::path(file_.string() + suffix), ec);
            }
            if (how == How::RenamedOver) {
                WriteFile(dir_ / "other", "not a store at all, just words");
                fs::rename(dir_ / "other", file_);
            }
            prefs.SetInt("Music", 1);
            EXPECT_TRUE(prefs.Save()) << static_cast<int>(how);
            EXPECT_EQ(ErrorLines(capture), 1) << static_cast<int>(how);
            prefs.SetInt("Music", 2);
            EXPECT_TRUE(prefs.Save());
            EXPECT_EQ(ErrorLines(capture), 1) << "said once";
        }
        Prefs after(file_);
        EXPECT_EQ(after.GetInt("TopScore"), 800) << static_cast<int>(how);
        EXPECT_EQ(after.GetString("Language"), "German");
        EXPECT_EQ(after.GetInt("Sound", -1), 0);
        EXPECT_EQ(after.GetInt("Music"), 2);
    }
}

}  // namespace
}  // namespace engine
