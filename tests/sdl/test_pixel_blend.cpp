// The CPU's own copies and fills onto window pixels, against the blend written out plainly:
// out = src * alpha + dst * (1 - alpha), with the source's colour and alpha first scaled by the
// modulation, and nothing outside the target, the clip or the copied rectangle touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/pixel_blend.h"

namespace {

using engine::sdl::ClipRect;
using engine::sdl::CopyPixels;
using engine::sdl::CopyStyle;
using engine::sdl::FillPixels;
using engine::sdl::SourcePixels;
using engine::sdl::TargetPixels;

// Runs CopyPixels and FillPixels on small synthetic images and checks every target pixel against a
// floating-point calculation. Source and Target fill themselves with fixed patterns and hide their
// byte order behind Get and Set, so the checks work on plain Rgba values. Each case makes two
// identical Targets, draws on one and keeps the other as the old picture. The largest channel
// difference is then held to a tolerance.
struct Rgba {
    int r, g, b, a;
};

// A source whose pixels cover clear, opaque and partly clear ones in every channel, with a
// wider pitch than its rows, in either byte order.
struct Source {
    int w, h;
    bool bgra;
    std::vector<uint8_t> bytes;
    Source(int width, int height, bool bgraOrder) : w(width), h(height), bgra(bgraOrder) {
        // Each row has three extra pixels of 0xEE that Set never overwrites. At width 37 the pitch
        // is 160 bytes rather than 148, so code that took the rows as packed would read the wrong
        // pixels.
        bytes.assign(static_cast<size_t>(w + 3) * h * 4, 0xEE);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // One number per position drives all channels. In row 0, x 0 to 7 is opaque, 8 to
                // 15 is clear, and from 16 the alpha varies: x = 16 gives k = 112 and alpha 4144 %
                // 256 = 48.
                int k = x * 7 + y * 13;
                // Runs of clear and opaque pixels as well as single partly clear ones.
                int a = (x / 8 + y) % 3 == 0 ? 255 : (x / 8 + y) % 3 == 1 ? 0 : (k * 37) % 256;
                // In the blue channel the remainder is taken before the subtraction, so the value
                // stays within 0 to 255.
                Set(x, y, {(k * 11) % 256, (k * 29 + 5) % 256, (255 - k * 3 % 256), a});
            }
    }
    // Byte offset of a pixel, padding included: with width 37, pixel (2,1) starts at (40 + 2) * 4
    // = 168.
    size_t At(int x, int y) const { return (static_cast<size_t>(y) * (w + 3) + x) * 4; }
    // Only red and blue trade places between the two orders; Get undoes the swap, so callers see
    // the same Rgba either way.
    void Set(int x, int y, Rgba c) {
        uint8_t* p = &bytes[At(x, y)];
        p[0] = static_cast<uint8_t>(bgra ? c.b : c.r);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(bgra ? c.r : c.b);
        p[3] = static_cast<uint8_t>(c.a);
    }
    Rgba Get(int x, int y) const {
        const uint8_t* p = &bytes[At(x, y)];
        return bgra ? Rgba{p[2], p[1], p[0], p[3]} : Rgba{p[0], p[1], p[2], p[3]};
    }
    // The view points into bytes, so it is valid only while this Source lives and its vector is
    // not resized. The pitch is given in bytes, not pixels.
    SourcePixels View() const { return {bytes.data(), (w + 3) * 4, w, h, bgra}; }
};

// A window's pixels: blue, green, red, unused.
struct Target {
    int w, h;
    std::vector<uint8_t> bytes;
    // The colours depend on position alone, so two Targets of one size start out identical; the
    // tests rely on this for their untouched copy.
    Target(int width, int height) : w(width), h(height) {
        bytes.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Set(x, y, {(x * 5) % 256, (y * 9) % 256, (x + y) * 3 % 256, 255});
    }
    void Set(int x, int y, Rgba c) {
        uint8_t* p = &bytes[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
        p[3] = 0;
    }
    Rgba Get(int x, int y) const {
        const uint8_t* p = &bytes[(static_cast<size_t>(y) * w + x) * 4];
        // Alpha is reported as 255 whatever the fourth byte holds, so comparisons concern the
        // colours only.
        return {p[2], p[1], p[0], 255};
    }
    TargetPixels View() { return {bytes.data(), w * 4, w, h}; }
};

int Blend(int src, int dst, double alpha) {
    return static_cast<int>(std::lround(src * alpha + dst * (1 - alpha)));
}

struct Case {
    std::string name;
    int srcW, srcH;
    bool bgra;
    int sx, sy, w, h;  // the copied texels
    // Where the rectangle's top left lands on the target; it may be negative or run past an edge.
    int dx, dy;
    // Half open: x0 and y0 are drawn, x1 and y1 are not.
    ClipRect clip;
    CopyStyle style;
    // How far the rounding may go: straight alpha divides by 256 as SDL's blit does (up to 2
    // off the exact blend); each modulation rounds down once more (up to 3).
    int tolerance;
};

// Scales a 0 to 255 value by a 0 to 255 modulation and keeps the fraction: 200 by 128 gives about
// 100.39.
double Channel(int v, int m) {
    return v * m / 255.0;
}

}  // namespace

TEST(PixelBlend, CopiesMatchThePlainFormulaAndTouchNothingOutside) {
    auto style = [](bool blend, int r, int g, int b, int a, bool fx = false, bool fy = false) {
        CopyStyle s;
        s.blend = blend;
        s.r = static_cast<uint8_t>(r);
        s.g = static_cast<uint8_t>(g);
        s.b = static_cast<uint8_t>(b);
        s.a = static_cast<uint8_t>(a);
        s.flipX = fx;
        s.flipY = fy;
        return s;
    };
    // Larger than the 53 by 24 target, so in the cases using it only the target's own edges cut
    // the copy.
    const ClipRect all{0, 0, 1000, 1000};
    const std::vector<Case> cases = {
        {"replacing copy", 37, 9, false, 0, 0, 37, 9, 5, 3, all, style(false, 255, 255, 255, 255),
         0},
        {"replacing copy, modulation ignored", 21, 4, true, 0, 0, 21, 4, 2, 2, all,
         style(false, 10, 20, 30, 40), 0},
        {"straight alpha", 45, 11, false, 0, 0, 45, 11, 3, 4, all, style(true, 255, 255, 255, 255),
         2},
        {"straight alpha, blue first", 29, 7, true, 0, 0, 29, 7, 1, 1, all,
         style(true, 255, 255, 255, 255), 2},
        {"half alpha", 33, 6, false, 0, 0, 33, 6, 0, 0, all, style(true, 255, 255, 255, 128), 3},
        {"colour and alpha modulated", 27, 8, true, 0, 0, 27, 8, 6, 2, all,
         style(true, 200, 90, 255, 77), 3},
        {"colour only", 19, 5, false, 0, 0, 19, 5, 4, 5, all, style(true, 128, 255, 0, 255), 3},
        {"part of the source, mirrored both ways", 40, 12, false, 5, 2, 23, 7, 10, 1, all,
         style(true, 255, 255, 255, 200, true, true), 3},
        {"mirrored across, straight alpha", 31, 3, true, 0, 0, 31, 3, 0, 0, all,
         style(true, 255, 255, 255, 255, true, false), 2},
        {"over the target's left and top edges", 30, 10, false, 0, 0, 30, 10, -11, -4, all,
         style(true, 255, 255, 255, 255), 2},
        {"over the right and bottom edges", 30, 10, true, 0, 0, 30, 10, 40, 18, all,
         style(true, 180, 255, 255, 150), 3},
        {"cut by the clip, mirrored", 35, 12, false, 0, 0, 35, 12, 2, 1, ClipRect{9, 4, 26, 9},
         style(true, 255, 255, 255, 255, true, false), 2},
        {"wholly outside the clip", 10, 10, false, 0, 0, 10, 10, 2, 2, ClipRect{20, 0, 30, 30},
         style(true, 255, 255, 255, 255), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Source src(c.srcW, c.srcH, c.bgra);
        Target before(53, 24), target(53, 24);
        CopyPixels(target.View(), c.clip, c.dx, c.dy, src.View(), c.sx, c.sy, c.w, c.h, c.style);
        int worst = 0, changed = 0;
        for (int y = 0; y < target.h; ++y)
            for (int x = 0; x < target.w; ++x) {
                Rgba d = before.Get(x, y), got = target.Get(x, y);
                // The target's bounds need no test here because the loops never leave them. A copy
                // placed at -11,-4 with size 30 by 10 therefore shows in columns 0 to 18 and rows
                // 0 to 5.
                bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h &&
                              x >= c.clip.x0 && x < c.clip.x1 && y >= c.clip.y0 && y < c.clip.y1;
                if (!inside) {
                    ASSERT_TRUE(got.r == d.r && got.g == d.g && got.b == d.b)
                        << "touched outside at " << x << "," << y;
                    continue;
                }
                // Mirroring is counted over the whole copied rectangle, not the part left after
                // clipping. In the mirrored clip case the first drawn column is x = 9, so u = 7
                // and the source column is 34 - 7 = 27.
                int u = x - c.dx, v = y - c.dy;
                Rgba s = src.Get(c.sx + (c.style.flipX ? c.w - 1 - u : u),
                                 c.sy + (c.style.flipY ? c.h - 1 - v : v));
                // Without blending the source colour is expected as it is, with neither its alpha
                // nor the modulation applied.
                Rgba want{s.r, s.g, s.b, 255};
                if (c.style.blend) {
                    // Source alpha and modulation are combined first: 255 with 128 gives 128, or
                    // about 0.502 of the source.
                    double a = Channel(s.a, c.style.a) / 255.0;
                    want = {Blend(static_cast<int>(std::lround(Channel(s.r, c.style.r))), d.r, a),
                            Blend(static_cast<int>(std::lround(Channel(s.g, c.style.g))), d.g, a),
                            Blend(static_cast<int>(std::lround(Channel(s.b, c.style.b))), d.b, a),
                            255};
                }
                worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g),
                                  std::abs(got.b - want.b)});
                changed += got.r != d.r || got.g != d.g || got.b != d.b;
            }
        EXPECT_LE(worst, c.tolerance);
        // With the copy wholly clipped away no pixel counts as inside, so changed stays 0. In
        // every other case this guards against a copy that does nothing yet stays within the
        // tolerance.
        if (c.name != "wholly outside the clip") {
            EXPECT_GT(changed, 0) << "the copy changed nothing";
        }
    }
}

TEST(PixelBlend, FillsReplaceOrBlendWithinTheClipAndTheTarget) {
    struct FillCase {
        std::string name;
        ClipRect rect, clip;
        Rgba colour;
        bool blend;
    };
    // The rectangles are half open too, and one starts at -5 to cross the target's edges. The last
    // is cut to columns 10 to 30 and rows 5 to 16.
    const std::vector<FillCase> cases = {
        {"opaque", {3, 2, 40, 9}, {0, 0, 100, 100}, {10, 200, 30, 255}, true},
        {"replacing though clear", {0, 0, 53, 24}, {0, 0, 100, 100}, {9, 8, 7, 0}, false},
        {"half clear", {-5, -5, 21, 30}, {0, 0, 100, 100}, {250, 100, 0, 128}, true},
        {"a quarter, cut by the clip", {0, 0, 53, 24}, {10, 5, 31, 17}, {0, 60, 255, 64}, true},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Target before(53, 24), target(53, 24);
        FillPixels(target.View(), c.clip, c.rect, static_cast<uint8_t>(c.colour.r),
                   static_cast<uint8_t>(c.colour.g), static_cast<uint8_t>(c.colour.b),
                   static_cast<uint8_t>(c.colour.a), c.blend);
        int worst = 0;
        for (int y = 0; y < target.h; ++y)
            for (int x = 0; x < target.w; ++x) {
                Rgba d = before.Get(x, y), got = target.Get(x, y);
                bool inside =
                    x >= std::max(c.rect.x0, c.clip.x0) && x < std::min(c.rect.x1, c.clip.x1) &&
                    y >= std::max(c.rect.y0, c.clip.y0) && y < std::min(c.rect.y1, c.clip.y1);
                // Pixels the fill does not reach are expected to keep their old colour, so they go
                // through the same comparison.
                Rgba want = d;
                if (inside) {
                    // A replacing fill counts as fully opaque, which is why the colour with alpha
                    // 0 is still written. Blended at 128, red 250 over 0 becomes 125.
                    double a = c.blend ? c.colour.a / 255.0 : 1;
                    want = {Blend(c.colour.r, d.r, a), Blend(c.colour.g, d.g, a),
                            Blend(c.colour.b, d.b, a), 255};
                }
                worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g),
                                  std::abs(got.b - want.b)});
            }
        EXPECT_LE(worst, 2);
    }
}
