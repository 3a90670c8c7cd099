/*
 * Computes CRC-32 by table and Adler-32 by running sums; both accept an earlier result, so data
 * can be fed in pieces.
 */
#include "platform/checksum.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc) {
    // The inversion here undoes the one at the return, which lets a previous result continue the
    // sum; a fresh CRC starts from 0.
    crc = ~crc;
    for (uint8_t b : data)
        crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(std::span<const uint8_t> data, uint32_t adler) {
    constexpr uint32_t kMod = 65521;
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    // 5552 bytes is the most that can be summed before the 32-bit sums could overflow.
    size_t i = 0;
    while (i < data.size()) {
        size_t end = std::min(data.size(), i + 5552);
        for (; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    // From the standard start value 1, the single byte 97 gives a = 98 and b = 98, so 0x00620062.
    return (b << 16) | a;
}

}  // namespace engine
