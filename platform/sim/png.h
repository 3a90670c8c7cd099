// Writing PNG files without a compression library: the image data goes in stored deflate blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/checksum.h"

namespace engine {

class Texture;

// A zlib stream of data in stored (uncompressed) deflate blocks.
std::vector<uint8_t> ZlibStored(std::span<const uint8_t> data);

// An 8-bit PNG of width x height pixels of channels (3: RGB, 4: RGBA) bytes each, from rows
// given top row first. Returns an empty vector when the sizes do not match the pixels.
std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               std::span<const uint8_t> topDownRows);
// The texture as a PNG, the right way up (textures keep their bottom row first).
std::vector<uint8_t> EncodePng(const Texture& texture);

}  // namespace engine
