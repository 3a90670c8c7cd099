// Reading a whole file into memory with the C library's files: no C++ streams, whose locale
// machinery would otherwise be most of what the browser's program downloads for reading data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes (an empty file gives an empty string), or nullopt when it cannot be opened or
// read; error, when given, then says why (the system's reason).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::string* error = nullptr);

}  // namespace engine
