// The PNG writer: checksums, stored deflate blocks, and pictures that read back pixel for pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/sim/png.h"
#include "platform/texture.h"

using namespace engine;

namespace {

std::span<const uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

uint32_t BigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// A reader for exactly what the writer makes: it checks every chunk's CRC, the zlib header, the
// stored blocks and the Adler-32, and gives back the pixels top row first.
struct Decoded {
    int width = 0, height = 0, colourType = -1;
    std::vector<uint8_t> pixels;
    std::string error;
};

Decoded Decode(const std::vector<uint8_t>& png) {
    Decoded d;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0)
        return d.error = "signature", d;
    std::vector<uint8_t> idat;
    bool ended = false;
    for (size_t at = 8; at < png.size() && !ended;) {
        uint32_t len = BigEndian(&png[at]);
        std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const uint8_t* data = &png[at + 8];
        uint32_t crc = BigEndian(data + len);
        if (crc != Crc32({&png[at + 4], len + 4}))
            return d.error = "crc of " + type, d;
        if (type == "IHDR") {
            d.width = static_cast<int>(BigEndian(data));
            d.height = static_cast<int>(BigEndian(data + 4));
            d.colourType = data[9];
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data, data + len);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + len;
    }
    if (!ended)
        return d.error = "no IEND", d;
    if (idat.size() < 6 || ((idat[0] << 8) | idat[1]) % 31 != 0 || (idat[0] & 0x0F) != 8)
        return d.error = "zlib header", d;
    std::vector<uint8_t> raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        last = idat[at] & 1;
        if ((idat[at] >> 1) != 0)
            return d.error = "not a stored block", d;
        uint16_t len = static_cast<uint16_t>(idat[at + 1] | (idat[at + 2] << 8));
        uint16_t nlen = static_cast<uint16_t>(idat[at + 3] | (idat[at + 4] << 8));
        if (static_cast<uint16_t>(~len) != nlen)
            return d.error = "block length", d;
        raw.insert(raw.end(), idat.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   idat.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
        at += 5 + len;
    }
    if (BigEndian(&idat[at]) != Adler32(raw))
        return d.error = "adler", d;
    int channels = d.colourType == 6 ? 4 : 3;
    size_t rowBytes = static_cast<size_t>(d.width) * channels;
    for (int y = 0; y < d.height; ++y) {
        size_t row = static_cast<size_t>(y) * (rowBytes + 1);
        if (raw[row] != 0)
            return d.error = "filter", d;
        d.pixels.insert(d.pixels.end(), raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + rowBytes));
    }
    return d;
}

TEST(Png, ChecksumsMatchTheirPublishedCheckValues) {
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
    // Continuing a checksum over two halves gives the checksum of the whole.
    EXPECT_EQ(Crc32(Bytes("6789"), Crc32(Bytes("12345"))), 0xCBF43926u);
    EXPECT_EQ(Adler32(Bytes("pedia"), Adler32(Bytes("Wiki"))), 0x11E60398u);
    // Long runs of high bytes are where an Adler sum that is reduced too late overflows.
    std::vector<uint8_t> ones(100000, 0xFF);
    uint32_t a = 1, b = 0;
    for (uint8_t v : ones) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Adler32(ones), (b << 16) | a);
}

TEST(Png, EmptyDataStillMakesOneFinalStoredBlock) {
    auto z = ZlibStored({});
    ASSERT_EQ(z.size(), 2u + 5u + 4u);
    EXPECT_EQ(z[2], 1);  // final, stored
    EXPECT_EQ(BigEndian(&z[7]), 1u);
}

TEST(Png, RgbTextureReadsBackTheRightWayUp) {
    // A texture keeps its bottom row first; the file's first row is the top of the picture.
    Texture t(2, 2, TextureFormat::RGB24);
    t.pixels() = {1, 2, 3, 4,  5,  6,    // bottom row
                  7, 8, 9, 10, 11, 12};  // top row
    Decoded d = Decode(EncodePng(t));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.colourType, 2);
    EXPECT_EQ(d.pixels, (std::vector<uint8_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST(Png, LargePictureSpansSeveralStoredBlocks) {
    // 300 x 200 RGBA is 240,200 bytes of scanlines: four stored blocks.
    int w = 300, h = 200;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<uint8_t>(i * 7 + i / 1000);
    auto png = EncodePng(w, h, 4, rows);
    Decoded d = Decode(png);
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.colourType, 6);
    EXPECT_EQ(d.pixels, rows);
}

TEST(Png, RefusesSizesThatDoNotMatchThePixels) {
    std::vector<uint8_t> rows(12);
    EXPECT_TRUE(EncodePng(2, 2, 3, rows).size() > 0);
    EXPECT_TRUE(EncodePng(2, 3, 3, rows).empty());
    EXPECT_TRUE(EncodePng(0, 2, 3, {}).empty());
    EXPECT_TRUE(EncodePng(2, 2, 2, rows).empty());
}

}  // namespace
