// Writing PNG files (stb_image_write does the filtering and the deflate compression).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture;

// A compressed 8-bit PNG of width x height pixels of channels (3: RGB, 4: RGBA) bytes each, from
// rows given top row first. Returns an empty vector when the sizes do not match the pixels or a
// side is beyond 16384 pixels.
std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               std::span<const uint8_t> topDownRows);
// The texture as a PNG, the right way up (textures keep their bottom row first).
std::vector<uint8_t> EncodePng(const Texture& texture);

}  // namespace engine
