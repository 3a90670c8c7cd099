// Reading picture files into textures (stb_image does the decoding).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/texture.h"

namespace engine {

// The most pixels a picture may have (any side at most 16384): far beyond any screen, so a
// hostile header cannot ask for gigabytes.
inline constexpr uint32_t kMaxPictureSide = 16384;
inline constexpr uint32_t kMaxPicturePixels = 1u << 26;

// A PNG file (every colour type and bit depth, interlaced or not; 16-bit samples keep their high
// byte) as an RGBA32 texture, rows bottom up. On failure returns nullopt and says why in error:
// "not a PNG file", "JPEG pictures are not supported, only PNG", "unsupported size", or "the
// picture is damaged (<the decoder's reason>)".
std::optional<Texture> DecodePng(std::span<const uint8_t> file, std::string* error = nullptr);

// The same picture as RGBA rows top row first, as the file holds them (what a drawing surface
// takes without turning it over). Fails as DecodePng does.
struct DecodedRows {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * 4 bytes a row
};
std::optional<DecodedRows> DecodePngRows(std::span<const uint8_t> file,
                                         std::string* error = nullptr);

}  // namespace engine
