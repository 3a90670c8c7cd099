#include "platform/sim/notification_store.h"

#include <algorithm>

namespace engine {

int64_t MemoryNotificationStore::Add(double due, const LocalNotification& notification) {
    items_.push_back({next_, due, notification});
    return next_++;
}

bool MemoryNotificationStore::Remove(int64_t id) {
    return std::erase_if(items_, [id](const StoredNotification& s) { return s.id == id; }) > 0;
}

bool MemoryNotificationStore::RemoveAll() {
    items_.clear();
    return true;
}

std::vector<StoredNotification> MemoryNotificationStore::All() const {
    std::vector<StoredNotification> out = items_;
    std::stable_sort(out.begin(), out.end(),
                     [](const StoredNotification& a, const StoredNotification& b) {
                         return a.due != b.due ? a.due < b.due : a.id < b.id;
                     });
    return out;
}

}  // namespace engine
