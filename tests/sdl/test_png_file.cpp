// The desktop's PNG files: what SavePng writes reads back the same through ReadPng, and
// files that cannot be pictures are refused with their reason.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/png_file.h"
#include "platform/texture.h"

namespace {

namespace fs = std::filesystem;

// Checks PNG writing and reading through real files in a temporary folder named after the process.
// One test draws a picture in memory, saves it and compares what comes back; the other writes
// broken files and looks for the reason in the error text. Both tests use TempDir and delete the
// folder as their last step.
fs::path TempDir() {
    fs::path dir = fs::temp_directory_path() / ("tessaly-png-file-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written
// before ReadPng opens the file. Binary mode keeps the signature's line endings unchanged.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(PngFile, WhatIsSavedReadsBackPixelForPixelTheRightWayUpAndCompressed) {
    fs::path dir = TempDir();
    const int w = 64, h = 48;
    engine::RenderTexture picture(w, h, 24);
    auto& pixels = picture.pixels();
    for (int y = 0; y < h; ++y)  // rows bottom up: the top row is the last one
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            // Red reaches 63 * 4 = 252 and green 47 * 5 = 235, so neither wraps and every pixel
            // has its own pair; a shifted or flipped picture cannot match.
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = y == h - 1 ? 255 : 0;  // the top row is blue
            p[3] = 255;
        }
    // The test never creates "sub", so saving has to make the folder itself.
    fs::path file = dir / "sub" / "shot.png";
    ASSERT_TRUE(engine::sdl::SavePng(picture, file));
    // The bound is half of the raw colour bytes: 64 * 48 * 3 = 9216, so under 4608.
    EXPECT_LT(fs::file_size(file), static_cast<uintmax_t>(w * h * 3) / 2) << "not compressed";

    std::string error;
    auto read = engine::sdl::ReadPng(file, &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->width, w);
    ASSERT_EQ(read->height, h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* got = &read->rgba[(static_cast<size_t>(y) * w + x) * 4];  // top first
            // Row 0 of the file's picture is compared with row 47 of the texture.
            const uint8_t* want = &pixels[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            wrong += got[0] != want[0] || got[1] != want[1] || got[2] != want[2] || got[3] != 255;
        }
    EXPECT_EQ(wrong, 0);
    fs::remove_all(dir);
}

TEST(PngFile, FilesThatAreNoPictureAreRefusedWithTheirReason) {
    fs::path dir = TempDir();
    const std::string signature = "\x89PNG\r\n\x1a\n";
    Write(dir / "jpeg.png", std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF");
    Write(dir / "text.png", "hello");
    // The explicit length is needed because the text begins with zero bytes and would otherwise
    // become an empty string. The header chunk announces 13 bytes, but the file ends after four.
    Write(dir / "cut.png", signature + std::string("\0\0\0\x0dIHDR\0\0\0\x10", 12));
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"missing.png", "No such file"},
        {"jpeg.png", "JPEG pictures are not supported"},
        {"text.png", "not a PNG file"},
        {"cut.png", "the picture is damaged"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::sdl::ReadPng(dir / c.file, &error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
    fs::remove_all(dir);
}

}  // namespace
