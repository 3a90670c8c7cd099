// Reading picture files into textures, with no library beyond the standard one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/texture.h"

namespace engine {

// The data of a zlib stream, inflated; nullopt when the stream is malformed, fails its checksum
// or would inflate past maxSize bytes (so a hostile file cannot exhaust memory).
std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> zlib, size_t maxSize);

// A PNG file (every colour type and bit depth, interlaced or not) as an RGBA32 texture, rows
// bottom up. On failure returns nullopt and says why in error.
std::optional<Texture> DecodePng(std::span<const uint8_t> file, std::string* error = nullptr);

}  // namespace engine
