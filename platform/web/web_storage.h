// The browser's local storage, as the web variants of the store and the services use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::web {

// True when the page may use local storage (it can be switched off, or throw in private modes).
bool StorageAvailable();
// The item under key; nothing when it is missing or storage is not available.
std::optional<std::string> StorageGet(std::string_view key);
// Stores value under key; false (storage full or not available) leaves the old item in place.
bool StorageSet(std::string_view key, std::string_view value);
// Removes the item under key; nothing happens when it is missing.
void StorageRemove(std::string_view key);

}  // namespace engine::web
