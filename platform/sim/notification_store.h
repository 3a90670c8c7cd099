// Where the local notification service keeps the notifications it has not shown yet.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/notifications.h"

namespace engine {

class Database;

// One pending notification: when it falls due (seconds of the service's clock) and what it says.
struct StoredNotification {
    int64_t id = 0;
    double due = 0;
    LocalNotification notification;
};

class NotificationStore {
  public:
    virtual ~NotificationStore() = default;
    // Keeps the notification; returns its id (above 0), or 0 when it could not be kept.
    virtual int64_t Add(double due, const LocalNotification& notification) = 0;
    // Drops one notification; false when it was not there or could not be dropped.
    virtual bool Remove(int64_t id) = 0;
    // Drops every notification; false when that failed.
    virtual bool RemoveAll() = 0;
    // Every notification kept, soonest first (in the order they were added when due together).
    virtual std::vector<StoredNotification> All() const = 0;
};

// Kept in memory only: for tests, and when the data folder's database cannot be used.
class MemoryNotificationStore final : public NotificationStore {
  public:
    int64_t Add(double due, const LocalNotification& notification) override;
    bool Remove(int64_t id) override;
    bool RemoveAll() override;
    std::vector<StoredNotification> All() const override;
    // Keeps a notification under the id it already has (one read from the table); later Adds
    // give ids above it.
    void Keep(const StoredNotification& stored);

  private:
    int64_t next_ = 1;
    std::vector<StoredNotification> items_;
};

// Kept in the table "notifications" of the data folder's database (the file the store uses).
class SqliteNotificationStore final : public NotificationStore {
  public:
    // The database's store, or, when it is missing or the table cannot be made, one in memory
    // (with an error line saying so).
    static std::unique_ptr<NotificationStore> Open(std::shared_ptr<Database> db);

    int64_t Add(double due, const LocalNotification& notification) override;
    bool Remove(int64_t id) override;
    bool RemoveAll() override;
    std::vector<StoredNotification> All() const override;

  private:
    explicit SqliteNotificationStore(std::shared_ptr<Database> db) : db_(std::move(db)) {}
    // One error line for a run of failures (a full or read-only disk refuses every write alike);
    // a write that works ends the run.
    void Failed(const char* what) const;
    void Worked() const { failing_ = false; }
    // After a write that failed: true when another program holds the file (the database says
    // so once), and the rest of the session then keeps the notifications in memory, starting
    // from what the table held.
    bool KeepInMemory();
    std::vector<StoredNotification> ReadAll() const;

    std::shared_ptr<Database> db_;
    std::unique_ptr<MemoryNotificationStore> memory_;  // set once the file was held elsewhere
    mutable bool failing_ = false;
};

}  // namespace engine
