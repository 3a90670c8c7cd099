// The local notification service: the pending list, cancelling, and showing what falls due while
// the game runs, on a clock that follows the engine's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/database.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sim/local_notifications.h"

using namespace engine;

namespace {

// Drives a notification service through an engine that runs without a display, one fixed frame at
// a time, so due times are reached by counting frames instead of waiting. The fixture hands the
// service a clock made of a fixed base plus the engine's unscaled time, and the tests then read
// the pending list, the shown list and the captured log. Tests about persistence build further
// services on the same engine, each over its own store, to see what a schedule looks like after it
// has been written and opened again.
constexpr float kFrame = 1.0f / 60.0f;

// Title, icon and colour are fixed so that tests differ only in delay and text; the checks on
// icon_0 and on the colour further down rely on these values.
LocalNotification Note(double delay, std::string message) {
    LocalNotification n;
    n.delaySeconds = delay;
    n.title = "Tessaly";
    n.message = std::move(message);
    n.smallIconColor = {1, 0.3f, 0.15f, 1};
    n.smallIcon = "icon_0";
    return n;
}

class NotificationsTest : public ::testing::Test {
  protected:
    // Declaration order matters here: the engine is built on the backend, and the service on the
    // engine and on Options(), so each must exist before the next.
    HeadlessBackend backend;
    Engine engine{backend};
    double base = 1.7e9;  // the service's clock: seconds since 1970, moving with the engine
    LocalNotifications service{engine, std::make_unique<MemoryNotificationStore>(), Options()};
    // Built after the service, so what the service logs during its own construction is not
    // captured.
    LogCapture log;

    NotificationOptions Options() {
        NotificationOptions o;
        // The lambda keeps a pointer to the fixture and reads base and the engine on each call, so
        // a service made from these options must not outlive the fixture.
        o.clock = [this] { return base + engine.time().unscaledTime; };
        o.desktop = false;
        return o;
    }
    void Run(float seconds) {
        // Rounds to the nearest whole frame, as truncating could lose one when the quotient lands
        // just under an integer. Run(1.45f) gives 87 frames, Run(0.1f) gives 6.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            engine.Frame(kFrame);
    }
};

TEST_F(NotificationsTest, PendingListIsSoonestFirstAndKeepsWhatWasSent) {
    EXPECT_GT(service.SendNotification(Note(300, "b")), 0);
    service.SendNotification(Note(100, "a"));
    // Same delay as "b" with no frame in between, so both have an identical due time and only the
    // sending order can separate them.
    service.SendNotification(Note(300, "c"));
    auto pending = service.Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].message, "a");
    EXPECT_EQ(pending[1].message, "b");  // due together: in the order sent
    EXPECT_EQ(pending[2].message, "c");
    EXPECT_EQ(pending[1].delaySeconds, 300);
    EXPECT_EQ(pending[1].smallIconColor, (Color{1, 0.3f, 0.15f, 1}));
    EXPECT_EQ(pending[1].smallIcon, "icon_0");
    // No frame has run, so the clock still stands at base and the due time is exactly the delay
    // later.
    EXPECT_DOUBLE_EQ(service.PendingWithDue()[0].due, base + 100);
}

TEST_F(NotificationsTest, CancelAllWithdrawsEverythingPending) {
    service.SendNotification(Note(2, "a"));
    service.SendNotification(Note(5, "b"));
    service.CancelAllNotifications();
    EXPECT_TRUE(service.Pending().empty());
    // Six seconds pass both due times, 2 and 5, so a timer that ignored the cancel would have
    // shown up by now.
    Run(6);
    EXPECT_TRUE(service.shown().empty()) << "a cancelled notification is never shown";
}

TEST_F(NotificationsTest, NotificationThatFallsDueWhileRunningIsShownOnceAndLogged) {
    service.SendNotification(Note(3, "later"));
    // Sent second but due first, so showing has to follow the due time and not the order of
    // sending.
    service.SendNotification(Note(1.5, "sooner"));
    // 87 frames reach 1.45 s, just short of 1.5; the 6 frames after that reach 1.55 s and bring
    // out "sooner" alone.
    Run(1.45f);
    EXPECT_TRUE(service.shown().empty());
    Run(0.1f);
    ASSERT_EQ(service.shown().size(), 1u);
    EXPECT_EQ(service.shown()[0].message, "sooner");
    EXPECT_EQ(log.Count(LogLevel::Info, "Notification shown: Tessaly - sooner"), 1);
    Run(2);
    ASSERT_EQ(service.shown().size(), 2u);
    EXPECT_EQ(service.shown()[1].message, "later");
    EXPECT_TRUE(service.Pending().empty());
    EXPECT_FALSE(engine.HasPendingWork()) << "no timer is left waiting once nothing is pending";
}

TEST_F(NotificationsTest, StaleTimerAfterCancelShowsNothing) {
    service.SendNotification(Note(1, "a"));
    service.CancelAllNotifications();
    service.SendNotification(Note(4, "b"));
    // At 2 s the moment set for the cancelled "a" has passed while "b" is due at 4 s, so a wake-up
    // left over from "a" must neither show "a" nor bring "b" forward. The next 2.1 s take the
    // clock to 4.1 s.
    Run(2);
    EXPECT_TRUE(service.shown().empty());
    Run(2.1f);
    ASSERT_EQ(service.shown().size(), 1u);
    EXPECT_EQ(service.shown()[0].message, "b");
}

TEST_F(NotificationsTest, DesktopCommandPassesTitleAndMessageAsPlainArguments) {
    auto cmd = LocalNotifications::DesktopCommand("/usr/bin/notify-send", "Tessaly",
                                                  Note(1, "it's \"quoted\"; $(rm -rf ~)"));
    // Title and message each stay one whole element, with no quoting added, so the quotes and the
    // $(...) reach the program as text. The "--" ends the options, which keeps a title that starts
    // with a dash from being read as one.
    EXPECT_EQ(cmd, (std::vector<std::string>{"/usr/bin/notify-send", "--app-name=Tessaly", "--",
                                             "Tessaly", "it's \"quoted\"; $(rm -rf ~)"}));
    EXPECT_TRUE(service.desktopProgram().empty()) << "desktop showing is off in this service";
}

TEST_F(NotificationsTest, PendingNotificationsOutliveTheProcessInThePrefsFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / ("notes-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left. The folder is then absent, so
    // opening the prefs has to create it.
    fs::remove_all(dir);
    {
        Prefs prefs(dir / "store.db");
        prefs.SetInt("TopScore", 120);
        prefs.Save();
        // Shares the database of the prefs, so the score and the schedule end up in one file.
        LocalNotifications first{engine, SqliteNotificationStore::Open(prefs.Db()), Options()};
        first.SendNotification(Note(4500, "lives are full"));
        // Quotes and SQL in the message must come back character for character, which shows that
        // the text is stored as data and not run as part of a statement.
        LocalNotification odd = Note(20000, "tomorrow's \"reminder\"; DROP TABLE prefs;--");
        odd.smallIconColor = {1, 0.3f, 0.15f, 1};
        first.SendNotification(odd);
    }
    // The next run opens the same file: the store's keys and the schedule are both there.
    Prefs prefs(dir / "store.db");
    EXPECT_EQ(prefs.GetInt("TopScore"), 120);
    LocalNotifications next{engine, SqliteNotificationStore::Open(prefs.Db()), Options()};
    auto pending = next.PendingWithDue();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].notification.message, "lives are full");
    // No frame runs between the two services, so base + 4500 still holds: the due time is kept as
    // an absolute time, not counted afresh from the moment of loading.
    EXPECT_DOUBLE_EQ(pending[0].due, base + 4500);
    EXPECT_EQ(pending[1].notification.message, "tomorrow's \"reminder\"; DROP TABLE prefs;--");
    EXPECT_EQ(pending[1].notification.smallIconColor, (Color{1, 0.3f, 0.15f, 1}));
    EXPECT_EQ(pending[1].notification.delaySeconds, 20000);
    EXPECT_EQ(pending[1].notification.smallIcon, "icon_0");

    next.CancelAllNotifications();
    // A third service reads the schedule from the database again, so an empty list proves that the
    // rows are gone and not just the list held by "next".
    LocalNotifications third{engine, SqliteNotificationStore::Open(prefs.Db()), Options()};
    EXPECT_TRUE(third.Pending().empty()) << "a cancel reaches the file";
    fs::remove_all(dir);
}

TEST_F(NotificationsTest, WithoutADatabaseTheScheduleIsKeptInMemory) {
    auto store = SqliteNotificationStore::Open(nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Info, "Pending notifications are kept in memory for this run"),
              1);
    LocalNotifications inMemory{engine, std::move(store), Options()};
    inMemory.SendNotification(Note(1, "a"));
    EXPECT_EQ(inMemory.Pending().size(), 1u);

    // A database that could not be opened: one error line, and the schedule still works.
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / ("blocked-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "a file where a folder should be";
    // A path below a regular file cannot be opened. The result is still an object, whose Ok() is
    // false, and not a null pointer.
    auto unusable = Database::Open(dir / "file" / "store.db");
    ASSERT_FALSE(unusable->Ok());
    LocalNotifications fallback{engine, SqliteNotificationStore::Open(unusable), Options()};
    // Matches by prefix because the reason that follows depends on the system; each true
    // comparison adds 1.
    int errors = 0;
    for (auto& line : log.Lines())
        errors += line.level == LogLevel::Error &&
                  line.text.starts_with("Pending notifications are kept in memory only: ");
    EXPECT_EQ(errors, 1);
    fallback.SendNotification(Note(1, "b"));
    EXPECT_EQ(fallback.Pending().size(), 1u);
    fs::remove_all(dir);
}

// A disk that refuses every write (full, read-only) says so once (the store: where and why; the
// service: what it means), not for each of the eight reminders of every trip to the background;
// once a write goes through, a new failure is news.
TEST_F(NotificationsTest, AFileThatRefusesWritesIsReportedOnceUntilOneSucceeds) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / ("refusing-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        Prefs prefs(dir / "prefs.sqlite3");
        LocalNotifications stored{engine, SqliteNotificationStore::Open(prefs.Db()), Options()};
        auto failures = [&] {
            int n = 0;
            for (auto& line : log.Lines())
                n += line.level == LogLevel::Error && line.text.starts_with("Could not ");
            return n;
        };
        // query_only makes SQLite refuse changes on this connection, which the store shares with
        // the prefs.
        ASSERT_TRUE(prefs.Db()->Exec("PRAGMA query_only = 1"));
        for (int i = 0; i < 8; ++i)
            stored.SendNotification(Note(100 + i, "refused"));
        stored.CancelAllNotifications();
        // Eight refused sends and a refused cancel add up to two lines, one from the store and one
        // from the service.
        EXPECT_EQ(failures(), 2);
        ASSERT_TRUE(prefs.Db()->Exec("PRAGMA query_only = 0"));
        // This write succeeds and so arms the report again: the refused cancel below adds two more
        // lines, which makes four.
        stored.SendNotification(Note(100, "kept"));
        EXPECT_EQ(failures(), 2);
        ASSERT_TRUE(prefs.Db()->Exec("PRAGMA query_only = 1"));
        stored.CancelAllNotifications();
        EXPECT_EQ(failures(), 4);
    }
    // Comes after the block so that the prefs and the service are destroyed before their folder is
    // deleted.
    fs::remove_all(dir);
}

}  // namespace
