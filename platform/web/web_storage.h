// The browser's local storage, as the web variants of the store and the services use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::web {

// True when local storage can be read at all, full or not (it can be switched off, or throw in
// private modes). Whether a write goes in is known only by trying it (StorageSet).
bool StorageReadable();
// The item under key; nothing when it is missing or storage cannot be read.
std::optional<std::string> StorageGet(std::string_view key);
// Stores value under key; false (storage full or not available) leaves the old item in place.
// Each call tries again, so a storage that was full takes writes once room is made.
bool StorageSet(std::string_view key, std::string_view value);
// Removes the item under key; nothing happens when it is missing.
void StorageRemove(std::string_view key);

}  // namespace engine::web
