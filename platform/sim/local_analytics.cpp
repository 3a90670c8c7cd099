/*
 * Records analytics events and user data in two SQLite tables, or keeps them in memory when there
 * is no usable database. With a database, an event, user property or user id becomes a Row at the
 * end of waiting_, and Flush writes that one queue from the front, so rows keep the order of the
 * calls. The constructor reads the stored user rows back, so the id and properties carry over from
 * an earlier run. The methods take a null db_ to mean memory mode.
 */
#include "platform/sim/local_analytics.h"

#include <fmt/format.h>

#include <cstdlib>

#include "platform/database.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/service_error.h"

namespace engine {

LocalAnalytics::LocalAnalytics(Engine& engine, std::shared_ptr<Database> db,
                               AnalyticsOptions options)
    : engine_(engine), db_(std::move(db)), options_(options) {
    // Both tables must exist before db_ is kept: the && chain stops at the first step that fails,
    // and control then falls through to the memory mode below.
    if (db_ && db_->Ok() &&
        db_->Exec("CREATE TABLE IF NOT EXISTS analytics_events ("
                  "id INTEGER PRIMARY KEY AUTOINCREMENT, "
                  "time TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')), "
                  "name TEXT NOT NULL, parameter TEXT NOT NULL, value REAL NOT NULL, "
                  "user_id TEXT NOT NULL)") &&
        db_->Exec("CREATE TABLE IF NOT EXISTS analytics_user ("
                  "name TEXT PRIMARY KEY, value TEXT NOT NULL)")) {
        Statement read = db_->Prepare("SELECT name, value FROM analytics_user");
        while (read.Next() == Statement::Step::Row) {
            // One table holds both kinds of user row, told apart by name: "property:level" loses
            // its nine leading characters and becomes level, so a property called user_id cannot
            // clash with the id itself.
            std::string name = read.Text(0), value = read.Text(1);
            if (name == "user_id")
                userId_ = value;
            else if (name.rfind("property:", 0) == 0)
                properties_[name.substr(9)] = value;
        }
        return;
    }
    if (!db_) {
        Log::Info("Analytics: events are kept in memory for this run");
        return;
    }
    // The error text comes from db_, so it is read before the reset that switches the service to
    // memory.
    Log::Error("Analytics: events are kept in memory for this run (" + db_->LastError() + ")");
    db_.reset();
}

void LocalAnalytics::FailIfAsked(const char* call) const {
    if (options_.fail)
        throw ServiceError(std::string("analytics: ") + call + " failed");
}

AsyncOperation<DependencyStatus> LocalAnalytics::CheckAndFixDependencies() {
    AsyncOperation<DependencyStatus> op;
    // Copied now, so a change to the options while the timer runs does not alter this check's
    // result.
    DependencyStatus status = options_.dependencyStatus;
    engine_.Schedule(options_.dependencySeconds, [op, status] { op.Complete(0, status); });
    return op;
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    FailIfAsked("SetAnalyticsCollectionEnabled");
    collection_ = enabled;
}

void LocalAnalytics::Remember(const std::string& name, const std::string& value) {
    if (!db_)
        return;
    // A user row borrows the event's layout: its value sits in userId, while the parameter and the
    // number stay unused.
    waiting_.push_back({false, {name, "", 0, value}});
    Flush();
}

bool LocalAnalytics::Write(const Row& row) {
    if (!row.event) {
        Statement put = db_->Prepare(
            "INSERT INTO analytics_user (name, value) VALUES (?1, ?2) "
            "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
        return put.Bind(1, row.data.name) && put.Bind(2, row.data.userId) && put.Run();
    }
    // The value travels as its shortest exact text; the REAL column stores it as a number.
    Statement insert = db_->Prepare(
        "INSERT INTO analytics_events (name, parameter, value, user_id) VALUES (?1, ?2, ?3, ?4)");
    // The id and time columns are left to the table, so an event that waited in the queue gets the
    // time of its insertion, not of its LogEvent call.
    return insert.Bind(1, row.data.name) && insert.Bind(2, row.data.parameter) &&
           insert.Bind(3, fmt::format("{}", row.data.value)) && insert.Bind(4, row.data.userId) &&
           insert.Run();
}

void LocalAnalytics::Flush() {
    while (!waiting_.empty()) {
        if (!Write(waiting_.front())) {
            if (db_->HeldElsewhere())
                return;  // kept, in order, for a later call
            // Copied because the erase destroys the row whose name the message needs. Removing it
            // before the throw keeps one bad row from blocking those behind it.
            const Row failed = waiting_.front();
            waiting_.erase(waiting_.begin());
            if (!failed.event)
                throw ServiceError("analytics: " + failed.data.name +
                                   " not stored: " + db_->LastError());
            throw ServiceError("analytics: event " + failed.data.name +
                               " not recorded: " + db_->LastError());
        }
        waiting_.erase(waiting_.begin());
        db_->WroteAgain();
    }
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    FailIfAsked("SetUserProperty");
    // Queued first: if Flush throws, the value held in properties_ stays as it was.
    Remember("property:" + std::string(name), std::string(value));
    properties_[std::string(name)] = std::string(value);
}

void LocalAnalytics::SetUserId(std::string_view id) {
    FailIfAsked("SetUserId");
    Remember("user_id", std::string(id));
    userId_ = std::string(id);
}

void LocalAnalytics::LogEvent(std::string_view name, std::string_view parameter, double value) {
    FailIfAsked("LogEvent");
    if (!collection_) {
        ++dropped_;
        return;
    }
    if (!db_) {
        memory_.push_back({std::string(name), std::string(parameter), value, userId_});
        return;
    }
    waiting_.push_back({true, {std::string(name), std::string(parameter), value, userId_}});
    Flush();
}

std::string LocalAnalytics::userProperty(std::string_view name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? std::string() : it->second;
}

std::vector<AnalyticsEvent> LocalAnalytics::Events() const {
    if (!db_)
        return memory_;
    std::vector<AnalyticsEvent> out;
    Statement read =
        db_->Prepare("SELECT name, parameter, value, user_id FROM analytics_events ORDER BY id");
    while (read.Next() == Statement::Step::Row)
        out.push_back(
            {read.Text(0), read.Text(1), std::strtod(read.Text(2).c_str(), nullptr), read.Text(3)});
    for (const Row& row : waiting_)
        if (row.event)
            out.push_back(row.data);
    return out;
}

}  // namespace engine
