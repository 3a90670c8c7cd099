// The canvas layer's calls of one frame, kept so that the next frame paints only where it differs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
}  // namespace engine

namespace engine::web {

// One call of the canvas layer: a picture (id: its sprite; radius: the rounded rectangle drawn
// when the page has no such picture), a rectangle, a text (id: alignment, bold and wrapping;
// size: the font size) or a texture (id: its key; version: its pixels' version); a picture's
// version is whether the page has it (2), awaits it (1) or lacks it (0). m is the canvas
// matrix of the rectangle (0, 0)-(w, h); color is r, g, b and the alpha drawn.
struct DrawCall {
    enum class Kind : uint8_t { Image, Rect, Text, Texture } kind = Kind::Rect;
    int id = 0;
    float m[6] = {};
    float w = 0, h = 0;
    float color[4] = {};
    float radius = 0;
    float size = 0;
    double version = 0;
    std::string text;
    // Where a texture's pixels are for this frame (not compared: the version tells).
    const Texture* texture = nullptr;
    // The same call: it draws the same pixels.
    bool operator==(const DrawCall& o) const;
};

// A rectangle of canvas pixels, x0 <= x < x1, y0 <= y < y1 (whole pixels).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Every pixel the call can touch (anti-aliased edges and a text's glyphs included).
Box BoundsOf(const DrawCall& call);

bool Intersects(const Box& a, const Box& b);

// Where a canvas showing `before` must be painted again to show `now` (the regions where a call
// came, went or changed, merged): empty when the two draw the same; nullopt when painting the
// whole canvas is as cheap (most of it changed, or calls that stayed traded their order).
std::optional<std::vector<Box>> Damage(const std::vector<DrawCall>& before,
                                       const std::vector<DrawCall>& now, int width, int height);

}  // namespace engine::web
