/*
 * Builds a PNG file in memory without compressing it. The Texture overload of EncodePng turns the
 * rows top first and passes them to the other overload, which checks the sizes, puts a filter byte
 * before each row and writes the signature and the chunks. The image data goes through ZlibStored
 * on its way into its chunk. Output is only appended, so the order of the calls is the order of
 * the bytes in the file.
 */
#include "platform/sim/png.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/texture.h"

namespace engine {
namespace {

// A stored deflate block holds at most 65535 bytes.
constexpr size_t kMaxStoredBlock = 65535;

// Most significant byte first: 0x01020304 is written as 01 02 03 04.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutChunk(std::vector<uint8_t>& out, std::string_view type, std::span<const uint8_t> data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // Kept as an index, not a pointer, because the inserts below may move the buffer.
    size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The chunk's CRC covers its type and its data, not its length.
    uint32_t crc = Crc32(std::span<const uint8_t>(out.data() + typeAt, out.size() - typeAt));
    PutBigEndian(out, crc);
}

}  // namespace

std::vector<uint8_t> ZlibStored(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    // Each block costs 5 header bytes; the 11 covers the last block's header, the 2 bytes in front
    // and the 4 of the checksum. 70000 bytes need 70000 + 5 + 11 = 70016.
    out.reserve(data.size() + data.size() / kMaxStoredBlock * 5 + 11);
    out.push_back(0x78);  // deflate, 32K window
    out.push_back(0x01);  // no preset dictionary, fastest; 0x7801 is a multiple of 31
    size_t at = 0;
    // The body runs at least once, so empty data still gets the final block that a deflate stream
    // must end with.
    do {
        size_t len = std::min(kMaxStoredBlock, data.size() - at);
        // 70000 bytes become a block of 65535 with the flag 0 and one of 4465 with the flag 1.
        bool last = at + len == data.size();
        out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        auto len16 = static_cast<uint16_t>(len);
        auto nlen16 = static_cast<uint16_t>(~len16);
        // Length and complement go low byte first, unlike the checksum at the end: 4465 is 0x1171,
        // written as 71 11 8E EE.
        out.push_back(static_cast<uint8_t>(len16));
        out.push_back(static_cast<uint8_t>(len16 >> 8));
        out.push_back(static_cast<uint8_t>(nlen16));
        out.push_back(static_cast<uint8_t>(nlen16 >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    } while (at < data.size());
    // The checksum covers the plain data, without the block headers.
    PutBigEndian(out, Adler32(data));
    return out;
}

std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               std::span<const uint8_t> topDownRows) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4))
        return {};
    size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // An exact match keeps every subspan in the loop below within the input.
    if (topDownRows.size() != rowBytes * static_cast<size_t>(height))
        return {};

    // Every scanline starts with its filter type; 0 leaves the bytes as they are.
    std::vector<uint8_t> raw;
    // One extra byte per row for the filter: a 2 x 2 RGB picture takes (6 + 1) * 2 = 14 bytes.
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        auto row = topDownRows.subspan(static_cast<size_t>(y) * rowBytes, rowBytes);
        raw.insert(raw.end(), row.begin(), row.end());
    }

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.push_back(8);                      // bit depth
    header.push_back(channels == 4 ? 6 : 2);  // colour type: RGBA or RGB
    header.push_back(0);                      // compression: deflate
    header.push_back(0);                      // filter method
    header.push_back(0);                      // no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", ZlibStored(raw));
    PutChunk(png, "IEND", {});
    return png;
}

std::vector<uint8_t> EncodePng(const Texture& texture) {
    int w = texture.width(), h = texture.height(), bpp = texture.bytesPerPixel();
    size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(bpp);
    const auto& pixels = texture.pixels();
    // Callers can resize the vector through pixels(), so its size is checked against the
    // dimensions before rows are copied.
    if (w <= 0 || h <= 0 || pixels.size() != rowBytes * static_cast<size_t>(h))
        return {};
    std::vector<uint8_t> flipped(pixels.size());
    // With 3 rows, output row 0 comes from stored row 2, and row 2 from row 0.
    for (int y = 0; y < h; ++y) {
        auto src =
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * rowBytes);
        std::copy(src, src + static_cast<std::ptrdiff_t>(rowBytes),
                  flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
    }
    return EncodePng(w, h, bpp, flipped);
}

}  // namespace engine
