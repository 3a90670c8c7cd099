// Copies and fills onto 32-bit pixels in memory, for drawing on the CPU: the window's own pixels
// when the software renderer draws. The arithmetic is that of SDL's software renderer, so a frame
// drawn here and one drawn by SDL differ by at most a unit or two in a channel.
#pragma once

#include <cstdint>

namespace engine::sdl {

// A target: 4 bytes a pixel, blue, green, red, then one unused byte (SDL's RGB888).
struct TargetPixels {
    uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    int width = 0, height = 0;
};

// A source: 4 bytes a pixel with straight (not premultiplied) alpha last.
struct SourcePixels {
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    bool bgra = false;  // bytes blue, green, red, alpha (SDL's ARGB8888); else red first (RGBA32)
};

struct ClipRect {
    int x0, y0, x1, y1;  // x1, y1 excluded
};

// How source pixels land on the target.
struct CopyStyle {
    bool blend = true;                           // false: the colour replaces the target's
    uint8_t r = 255, g = 255, b = 255, a = 255;  // multiply the source's channels (as x / 255)
    bool flipX = false, flipY = false;           // mirror the source rectangle
};

// Copies the source's w x h texels from (sx, sy) onto the target at (dx, dy), one texel a pixel,
// wherever the target lies within clip and within its own bounds; pixels outside are not
// touched. The source rectangle must lie within the source. With blending each channel becomes
// src * alpha + dst * (1 - alpha), the source's colour and alpha first multiplied by the style's;
// without, the source's colour replaces the target's (modulation ignored).
void CopyPixels(const TargetPixels& target, ClipRect clip, int dx, int dy, const SourcePixels& src,
                int sx, int sy, int w, int h, const CopyStyle& style);

// Fills the rectangle (within clip and the target) with the colour: blended by its alpha, or
// replacing the target's pixels when blend is false.
void FillPixels(const TargetPixels& target, ClipRect clip, ClipRect rect, uint8_t r, uint8_t g,
                uint8_t b, uint8_t a, bool blend);

}  // namespace engine::sdl
