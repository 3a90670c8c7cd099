// Reading PNG files: every colour type and depth, interlaced or not, all five filters, and
// damaged files that must fail cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/image_decode.h"
#include "platform/png.h"

using namespace engine;

namespace {

// Starting from the source folder makes the path independent of the directory the tests run in.
std::filesystem::path Data(const std::string& name) {
    return std::filesystem::path(TESSALY_SOURCE_DIR) / "tests" / "data" / "png" / name;
}

// A file that cannot be opened gives an empty vector, not an error, and then shows up as a
// decoding failure. The stream buffer iterator takes bytes raw, without skipping white space.
std::vector<uint8_t> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The pixel formula of tests/data/png/make_pngs.py, at full sample depth.
int SampleAt(int x, int y, int c, int depth) {
    // The formula has to stay in step with the script that made the pictures. The mask keeps a
    // sample within its depth: at depth 2, x = 1 with y and c at 0 gives 37 & 3 = 1.
    if (depth == 16)
        return (x * 4099 + y * 257 + c * 7919 + x * y * 13) & 0xFFFF;
    return (x * 37 + y * 11 + c * 101 + x * y * 3) & ((1 << depth) - 1);
}

// Sixteen bits keep their high byte without rounding, so 0x12FF becomes 0x12. Below eight bits the
// range is stretched so that the largest sample gives 255: at depth 4, 5 becomes 5 * 255 / 15 =
// 85.
uint8_t To8(int v, int depth) {
    return depth == 16 ? static_cast<uint8_t>(v >> 8)
           : depth < 8 ? static_cast<uint8_t>(v * 255 / ((1 << depth) - 1))
                       : static_cast<uint8_t>(v);
}

// What the decoder must give for pixel (x, y) of a picture made by the script.
std::array<uint8_t, 4> Expected(int x, int y, int colour, int depth) {
    auto s = [&](int c) { return SampleAt(x, y, c, depth); };
    switch (colour) {
        // The grey of pixel (0, 0) is the transparent one, wherever it occurs. It is compared at
        // full depth, since two 16-bit greys can share a high byte and still differ.
        case 0: {
            uint8_t g = To8(s(0), depth);
            return {g, g, g, static_cast<uint8_t>(s(0) == SampleAt(0, 0, 0, depth) ? 0 : 255)};
        }
        case 2: {
            // All three samples must match the first pixel's; a match in one or two leaves the
            // pixel opaque.
            bool key = s(0) == SampleAt(0, 0, 0, depth) && s(1) == SampleAt(0, 0, 1, depth) &&
                       s(2) == SampleAt(0, 0, 2, depth);
            return {To8(s(0), depth), To8(s(1), depth), To8(s(2), depth),
                    static_cast<uint8_t>(key ? 0 : 255)};
        }
        case 3: {
            // The sample is a palette index and is not scaled to 8 bits. Index 3 gives the colour
            // 21, 39, 87 with alpha 255 - 15 = 240; from index 16 on, entries are opaque.
            int i = s(0);
            return {static_cast<uint8_t>(i * 7 % 256), static_cast<uint8_t>(i * 13 % 256),
                    static_cast<uint8_t>(i * 29 % 256),
                    static_cast<uint8_t>(i < 16 ? 255 - i * 5 : 255)};
        }
        case 4: {
            uint8_t g = To8(s(0), depth);
            return {g, g, g, To8(s(1), depth)};
        }
        default:
            return {To8(s(0), depth), To8(s(1), depth), To8(s(2), depth), To8(s(3), depth)};
    }
}

// ASSERT needs a function returning void and leaves only this one, so after a picture that fails
// to load or has the wrong size the caller still goes on to the next.
void ExpectPicture(const std::string& name, int w, int h, int colour, int depth) {
    std::string error;
    auto texture = DecodePng(Read(Data(name)), &error);
    ASSERT_TRUE(texture) << name << ": " << error;
    ASSERT_EQ(texture->width(), w) << name;
    ASSERT_EQ(texture->height(), h) << name;
    ASSERT_EQ(texture->format(), TextureFormat::RGBA32) << name;
    // Counts the differing pixels, but only the first is described, so one broken filter does not
    // print thousands of lines.
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Textures keep their bottom row first; the file's first row is the top.
            const uint8_t* got = &texture->pixels()[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            auto want = Expected(x, y, colour, depth);
            if (!std::equal(want.begin(), want.end(), got) && wrong++ == 0)
                ADD_FAILURE() << name << ": pixel " << x << "," << y << " is " << int(got[0]) << " "
                              << int(got[1]) << " " << int(got[2]) << " " << int(got[3])
                              << ", wanted " << int(want[0]) << " " << int(want[1]) << " "
                              << int(want[2]) << " " << int(want[3]);
        }
    }
    EXPECT_EQ(wrong, 0) << name;
}

TEST(ImageDecode, EveryColourTypeAndDepthPlainAndInterlaced) {
    // These are the 15 pairs of colour type and depth that PNG allows. A width of 37 is no
    // multiple of 8, so at 1 bit a row ends inside its fifth byte, and the interlace passes end
    // unevenly too.
    const std::pair<int, std::vector<int>> kinds[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (auto& [colour, depths] : kinds)
        for (int depth : depths)
            for (int interlace : {0, 1})
                ExpectPicture("c" + std::to_string(colour) + "d" + std::to_string(depth) + "i" +
                                  std::to_string(interlace) + ".png",
                              37, 23, colour, depth);
}

TEST(ImageDecode, TinyInterlacedPictureWithEmptyPassesAndALargeOne) {
    // At 3 x 2, interlace passes 2, 3 and 5 hold no pixels and have no bytes in the data, not even
    // a filter byte. Passes 1, 4 and 6 hold one pixel each and pass 7 holds three.
    ExpectPicture("tiny_interlaced.png", 3, 2, 6, 8);
    ExpectPicture("large.png", 300, 200, 2, 8);
}

TEST(ImageDecode, ReadsBackWhatTheShareSheetWrites) {
    Texture picture(5, 4, TextureFormat::RGB24);
    for (size_t i = 0; i < picture.pixels().size(); ++i)
        picture.pixels()[i] = static_cast<uint8_t>(i * 11);
    // Both textures keep the bottom row first, so pixel p is the same in each, and a flip missing
    // on one side would show. Only the stride differs: 3 bytes going in, 4 coming back.
    auto back = DecodePng(EncodePng(picture));
    ASSERT_TRUE(back);
    for (int p = 0; p < 20; ++p)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(back->pixels()[p * 4 + c], picture.pixels()[p * 3 + c]) << p;
    EXPECT_EQ(back->pixels()[3], 255);
}

// Where chunk type (e.g. "IDAT") begins in a PNG file; its data follows four bytes on.
size_t ChunkAt(const std::vector<uint8_t>& png, std::string_view type) {
    // A plain byte search, not a walk over the chunks, so it finds the first place the letters
    // occur. Zero can stand for "not found" because a PNG file begins with its signature.
    auto it = std::search(png.begin(), png.end(), type.begin(), type.end());
    return it == png.end() ? 0 : static_cast<size_t>(it - png.begin());
}

// Overwrites four bytes in place, so at + 3 must lie inside the file. The chunk's CRC is left as
// it was.
void PutBigEndian(std::vector<uint8_t>& file, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

TEST(ImageDecode, DamagedForeignAndOversizedFilesFailWithAReason) {
    auto good = Read(Data("c2d8i0.png"));
    // The undamaged file must decode first, so that the failures below come from the edits.
    ASSERT_TRUE(DecodePng(good));
    size_t idat = ChunkAt(good, "IDAT");
    ASSERT_GT(idat, 0u);
    auto truncated = good;
    // Cuts the file 36 bytes into the picture data, as the four letters of the type come first.
    truncated.resize(idat + 40);
    auto badBlock = good;
    badBlock[idat + 6] = 0x07;  // after the zlib header: a final block of the reserved type 3
    auto noData = good;
    // Erases from the length field, four bytes before the type, up to the last 12 bytes, which are
    // the closing IEND chunk: length, type and CRC, with no data.
    noData.erase(noData.begin() + static_cast<std::ptrdiff_t>(idat - 4), noData.end() - 12);
    auto wide = good;
    PutBigEndian(wide, 16, 0x7FFFFFFF);  // width of 2 billion pixels
    auto tooMany = good;                 // each side allowed, but 2^28 pixels together
    // The width is at 16, after the 8-byte signature and the header chunk's length and type; the
    // height follows at 20.
    PutBigEndian(tooMany, 16, 16384);
    PutBigEndian(tooMany, 20, 16384);
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
    struct Case {
        std::string what;
        std::vector<uint8_t> file;
        std::string error;  // a message ending in "(" is followed by the decoder's reason
    };
    const Case cases[] = {
        {"empty", {}, "not a PNG file"},
        {"text", text, "not a PNG file"},
        {"only the signature", {good.begin(), good.begin() + 8}, "the picture is damaged ("},
        {"jpeg", jpeg, "JPEG pictures are not supported, only PNG"},
        {"truncated", truncated, "the picture is damaged ("},
        {"bad deflate block", badBlock, "the picture is damaged ("},
        {"no picture data", noData, "the picture is damaged ("},
        {"too wide", wide, "unsupported size"},
        {"too many pixels", tooMany, "unsupported size"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodePng(c.file, &error)) << c.what;
        if (c.error.ends_with("("))
            EXPECT_TRUE(error.starts_with(c.error) && error.ends_with(")"))
                << c.what << ": " << error;
        else
            EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(ImageDecode, EmptyDataChunksAreSkipped) {
    // Legal PNG: an IDAT chunk may be empty, also the first one. The CRC of an empty IDAT.
    auto good = Read(Data("c6d8i1.png"));
    // Steps back over the length field to the chunk's true start; inserting at the type would
    // split the chunk.
    size_t idat = ChunkAt(good, "IDAT") - 4;
    const std::vector<uint8_t> empty = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    auto file = good;
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(idat), empty.begin(), empty.end());
    // The end is taken anew after the first insertion, which may have moved the buffer. The chunk
    // goes in just before IEND.
    file.insert(file.end() - 12, empty.begin(), empty.end());
    auto want = DecodePng(good), got = DecodePng(file);
    ASSERT_TRUE(want);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->pixels(), want->pixels());
}

}  // namespace
