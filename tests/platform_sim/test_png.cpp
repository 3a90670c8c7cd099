// The PNG writer: compressed pictures that read back pixel for pixel, the right way up.
#include <gtest/gtest.h>

#include <vector>

#include "platform/image_decode.h"
#include "platform/png.h"
#include "platform/texture.h"

using namespace engine;

namespace {

TEST(Png, RgbTextureReadsBackTheRightWayUp) {
    // A texture keeps its bottom row first; the file's first row is the top of the picture.
    Texture t(2, 2, TextureFormat::RGB24);
    t.pixels() = {1, 2, 3, 4,  5,  6,    // bottom row
                  7, 8, 9, 10, 11, 12};  // top row
    auto png = EncodePng(t);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[25], 2) << "colour type RGB";
    auto back = DecodePng(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255,  //
                                                    7, 8, 9, 255, 10, 11, 12, 255}));
}

TEST(Png, AScreenSizedPictureIsCompressedAndReadsBackExactly) {
    // A share picture: flat panels, gradients and a few noisy tiles, with alpha.
    int w = 360, h = 640;
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rows[(static_cast<size_t>(y) * w + x) * 4];
            bool noisy = (x / 40 + y / 40) % 7 == 0;
            p[0] = static_cast<uint8_t>(noisy ? (x * 131 + y * 71) ^ (x * y) : 40);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>(x < w / 2 ? 200 : 90);
            p[3] = static_cast<uint8_t>(y < 20 ? x % 256 : 255);
        }
    auto png = EncodePng(w, h, 4, rows);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png[25], 6) << "colour type RGBA";
    EXPECT_LT(png.size(), rows.size() / 4) << "the data is deflated, not stored";
    auto back = DecodePng(png);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), w);
    ASSERT_EQ(back->height(), h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (size_t i = 0; i < static_cast<size_t>(w) * 4; ++i)
            wrong += back->pixels()[static_cast<size_t>(h - 1 - y) * w * 4 + i] !=
                     rows[static_cast<size_t>(y) * w * 4 + i];
    EXPECT_EQ(wrong, 0);
}

TEST(Png, RefusesSizesThatDoNotMatchThePixels) {
    std::vector<uint8_t> rows(12);
    EXPECT_FALSE(EncodePng(2, 2, 3, rows).empty());
    EXPECT_TRUE(EncodePng(2, 3, 3, rows).empty());
    EXPECT_TRUE(EncodePng(0, 2, 3, {}).empty());
    EXPECT_TRUE(EncodePng(2, 2, 2, rows).empty());
    EXPECT_TRUE(EncodePng(Texture(0, 0, TextureFormat::RGB24)).empty());
}

}  // namespace
