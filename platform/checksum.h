// The checksums of PNG files and zlib streams.
#pragma once

#include <cstdint>
#include <span>

namespace engine {

// The CRC-32 of PNG chunks (polynomial 0xEDB88320), continued from crc (0 to start).
uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);
// The Adler-32 checksum of a zlib stream, continued from adler (1 to start).
uint32_t Adler32(std::span<const uint8_t> data, uint32_t adler = 1);

}  // namespace engine
