// The browser's local storage, as the web variants of the store and the services use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::web {

// True when the page may use local storage (it can be switched off, or throw in private modes).
// A storage that is full at the start reads as not available here; it may still be read.
bool StorageAvailable();
// True when local storage can be read at all, full or not.
bool StorageReadable();
// The item under key; nothing when it is missing or storage cannot be read.
std::optional<std::string> StorageGet(std::string_view key);
// Stores value under key; false (storage full or not available) leaves the old item in place.
// Each call tries again, so a storage that was full takes writes once room is made.
bool StorageSet(std::string_view key, std::string_view value);
// Removes the item under key; nothing happens when it is missing.
void StorageRemove(std::string_view key);

}  // namespace engine::web
