// Writing PNG files without a compression library: the image data goes in stored deflate blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Texture;

// The CRC-32 of PNG chunks (polynomial 0xEDB88320), continued from crc (0 to start).
uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);
// The Adler-32 checksum of a zlib stream, continued from adler (1 to start).
uint32_t Adler32(std::span<const uint8_t> data, uint32_t adler = 1);
// A zlib stream of data in stored (uncompressed) deflate blocks.
std::vector<uint8_t> ZlibStored(std::span<const uint8_t> data);

// An 8-bit PNG of width x height pixels of channels (3: RGB, 4: RGBA) bytes each, from rows
// given top row first. Returns an empty vector when the sizes do not match the pixels.
std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               std::span<const uint8_t> topDownRows);
// The texture as a PNG, the right way up (textures keep their bottom row first).
std::vector<uint8_t> EncodePng(const Texture& texture);

}  // namespace engine
