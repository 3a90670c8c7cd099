// Reading a whole file into memory with the system's own calls: no C++ streams, whose locale
// machinery would otherwise be most of what the browser's program downloads for reading data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The most a data file of the game may hold unless the caller says otherwise: far beyond any
// picture, sound or text the game ships, far below what would exhaust a phone's memory.
inline constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// The file's bytes (an empty file gives an empty string), or nullopt when it cannot be opened or
// read, is no regular file (a FIFO or a device, which could make the reader wait for ever or never
// end; opening it never waits), or holds more than maxBytes; error, when given, then says why
// (the system's reason, "not a regular file", or "larger than N bytes").
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::string* error = nullptr,
                                         std::uintmax_t maxBytes = kMaxFileBytes);

}  // namespace engine
