// The analytics sink of the desktop game, the simulator and tests: every event is appended to a
// table of the data folder's SQLite file as it is logged.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics.h"

namespace engine {

class Database;
class Engine;

struct AnalyticsOptions {
    // What the dependency check reports, and after how many seconds of unscaled engine time.
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    float dependencySeconds = 0.1f;
    // Tests: every call other than the dependency check throws ServiceError.
    bool fail = false;
};

struct AnalyticsEvent {
    std::string name;
    std::string parameter;
    double value = 0;
    std::string userId;  // the user id set when the event was logged
};

class LocalAnalytics final : public AnalyticsService {
  public:
    // Keeps its tables in db (usually the store's, Prefs::Db()). Without a database the events
    // are kept in memory for the run (said in one line; an error line when db is unusable).
    LocalAnalytics(Engine& engine, std::shared_ptr<Database> db, AnalyticsOptions options = {});

    std::string Name() const override { return "Local Analytics"; }
    // Completes on the main thread with options().dependencyStatus.
    AsyncOperation<DependencyStatus> CheckAndFixDependencies() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetUserId(std::string_view id) override;
    // Appends the event at once (durable when the call returns) while collection is enabled;
    // drops it otherwise. While another program holds the file (Database::HeldElsewhere) the
    // event, like a user property or id, is kept in memory and appended, in order, by a later
    // call. Throws ServiceError when it cannot be written for any other reason.
    void LogEvent(std::string_view name, std::string_view parameter, double value) override;

    AnalyticsOptions& options() { return options_; }
    bool collectionEnabled() const { return collection_; }
    const std::string& userId() const { return userId_; }
    // The user property's value; empty when never set.
    std::string userProperty(std::string_view name) const;
    // Every recorded event, oldest first (read back from the table when there is one, with those
    // still waiting to be appended after them).
    std::vector<AnalyticsEvent> Events() const;
    // Events dropped while collection was off.
    int dropped() const { return dropped_; }

  private:
    // A row waiting for the table: an event, or (with no parameter) a user row name = value.
    struct Row {
        bool event = true;
        AnalyticsEvent data;
    };
    void FailIfAsked(const char* call) const;
    void Remember(const std::string& name, const std::string& value);
    // Writes the rows waiting, in order; stops, keeping them, while another program holds the
    // file; throws ServiceError (dropping that row) when one cannot be written otherwise.
    void Flush();
    bool Write(const Row& row);

    Engine& engine_;
    std::shared_ptr<Database> db_;
    AnalyticsOptions options_;
    bool collection_ = true;  // the service collects until told not to
    std::string userId_;
    std::map<std::string, std::string, std::less<>> properties_;
    std::vector<AnalyticsEvent> memory_;
    std::vector<Row> waiting_;
    int dropped_ = 0;
};

}  // namespace engine
