// The local analytics sink: events reach the data folder's file as they are logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/database.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/service_error.h"
#include "platform/sim/local_analytics.h"

using namespace engine;

namespace {

// The engine is built on the backend, so the backend must stay declared before it. Each test gets
// a folder name of its own and so starts without events from another test.
class LocalAnalyticsTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    HeadlessBackend backend;
    Engine engine{backend};

    void SetUp() override {
        std::random_device r;
        dir = std::filesystem::temp_directory_path() /
              ("tessaly-analytics-" + std::to_string(r()) + std::to_string(r()));
    }
    // The error_code overload keeps a failed removal from throwing out of the teardown. A folder
    // that was never made is not an error.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Every call uses the same path, which lets one test open the store twice.
    std::shared_ptr<Database> Open() { return Database::Open(dir / "store.sqlite3"); }
};

TEST_F(LocalAnalyticsTest, EventsAreOnDiskAsSoonAsTheyAreLogged) {
    auto db = Open();
    LocalAnalytics analytics(engine, db);
    analytics.SetUserId("device-1");
    analytics.SetUserProperty(kUserPropertySignUpMethod, "Google");
    analytics.LogEvent("Start0", "Start0", 1.0);
    // The quote and bracket would end an SQL string if the name were pasted into a statement.
    // Reading the name back unchanged below shows it was stored as plain data.
    analytics.LogEvent("it's'); DROP TABLE analytics_events; --", "p", 0.25);

    // A second connection sees the events while the first is still open: nothing waits for a
    // save or a clean exit.
    LocalAnalytics reader(engine, Open());
    auto events = reader.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Start0");
    EXPECT_EQ(events[0].parameter, "Start0");
    // 1.0 and 0.25 are exact in binary, so comparing them with EXPECT_EQ is sound.
    EXPECT_EQ(events[0].value, 1.0);
    EXPECT_EQ(events[0].userId, "device-1");
    EXPECT_EQ(events[1].name, "it's'); DROP TABLE analytics_events; --");
    EXPECT_EQ(events[1].value, 0.25);
    EXPECT_EQ(reader.userId(), "device-1");
    EXPECT_EQ(reader.userProperty(kUserPropertySignUpMethod), "Google");
}

TEST_F(LocalAnalyticsTest, CollectionOffDropsEventsAndAFailingServiceThrows) {
    LocalAnalytics analytics(engine, Open());
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("Ads0", "Ads0", 1);
    EXPECT_TRUE(analytics.Events().empty());
    EXPECT_EQ(analytics.dropped(), 1);
    // Collection goes back on first, so that the calls below test the failing service and not the
    // dropping of events.
    analytics.SetAnalyticsCollectionEnabled(true);

    analytics.options().fail = true;
    EXPECT_THROW(analytics.LogEvent("Ads1", "Ads1", 1), ServiceError);
    EXPECT_THROW(analytics.SetUserId("x"), ServiceError);
    EXPECT_THROW(analytics.SetUserProperty("p", "v"), ServiceError);
    EXPECT_THROW(analytics.SetAnalyticsCollectionEnabled(true), ServiceError);
    // Neither the dropped event nor the one that threw has left a record.
    EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(LocalAnalyticsTest, WithoutADatabaseEventsStayInMemory) {
    // The capture has to exist before the service, because the message is logged during
    // construction.
    LogCapture log;
    LocalAnalytics analytics(engine, nullptr);
    EXPECT_TRUE(log.Contains("events are kept in memory"));
    analytics.LogEvent("Start3", "Start3", 1);
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(analytics.Events()[0].name, "Start3");
}

TEST_F(LocalAnalyticsTest, TheDependencyCheckCompletesOnTheMainThreadWithItsStatus) {
    // Both a good and a bad status must come through as a normal result.
    for (auto status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        AnalyticsOptions o;
        o.dependencyStatus = status;
        LocalAnalytics analytics(engine, nullptr, o);
        auto op = analytics.CheckAndFixDependencies();
        EXPECT_FALSE(op.IsDone());
        // The check is still pending when the call returns and completes while frames run; ten
        // frames are about 0.17 seconds.
        for (int i = 0; i < 10; ++i)
            engine.Frame(1.0f / 60);
        ASSERT_TRUE(op.IsDone());
        EXPECT_EQ(op.Result(), status);
    }
}

}  // namespace
