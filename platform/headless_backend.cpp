/*
 * Stands in for a screen and speakers by recording. Sounds become a list of plays, and the
 * interface becomes a list of flat rectangles in drawing order. RecordFlat takes that list from
 * the live scene, and PaintFlat turns it into pixels without needing the engine, so the two can
 * run at different times. Painting goes rectangle by rectangle and row by row, with RowSpan
 * finding the columns to fill.
 */
#include "platform/headless_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/texture.h"
#include "platform/widgets.h"

namespace engine {

void RecordingAudio::Play(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    PlayedSound s{clip.name, source.gameObject().name, oneShot,
                  source.engine().time().unscaledTime};
    // Stored before the callback runs, so an onPlay that reads played() already finds this sound.
    if (keepHistory)
        played_.push_back(s);
    if (onPlay)
        onPlay(s);
}

// Stopping leaves no trace, so Count still includes sounds that were cut short.
void RecordingAudio::Stop(const AudioSource&) {}

void RecordingAudio::SetVolume(const AudioSource&, float) {}

int RecordingAudio::Count(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(played_.begin(), played_.end(), [&](auto& s) { return s.clip == clip; }));
}

void HeadlessBackend::Render(Engine&) {
    ++frames_;
}

void HeadlessBackend::RenderTo(Engine& engine, RenderTexture& target) {
    // What is on screen is recorded now (a few hundred rectangles) and painted only when the
    // picture is read: most captures are never looked at.
    auto rects = std::make_shared<const std::vector<FlatRect>>(RecordFlat(engine));
    // The painter captures the size and the shared list by value and refers to neither engine nor
    // target, so later scene changes do not alter the picture.
    int width = target.width(), height = target.height();
    target.Defer(
        std::make_shared<const PixelPainter>([rects, width, height](std::vector<uint8_t>& rgba) {
            PaintFlat(*rects, width, height, rgba);
        }));
}

std::vector<FlatRect> RecordFlat(const Engine& engine) {
    std::vector<FlatRect> out;
    VisitDrawOrder(engine, [&](GameObject& obj) {
        const Graphic* g = nullptr;
        for (auto& c : obj.components()) {
            // The first enabled graphic stands for the whole object; further ones on it add no
            // rectangle.
            const Graphic* graphic = AsGraphic(c.get());
            if (graphic && graphic->enabled()) {
                g = graphic;
                break;
            }
        }
        if (!g)
            return true;
        if (g->typeTag() == &detail::kTypeTag<Text> && static_cast<const Text*>(g)->text.empty())
            return true;
        float alpha = g->DrawAlpha();
        if (alpha <= 0)
            return true;
        Affine world = obj.transform().LocalToWorld();
        FlatRect rect;
        rect.corners = obj.transform().GetWorldCorners();
        // Mirroring keeps this true but may swap the corners, hence the min and max in RowSpan. A
        // quarter turn makes it false and takes the general path.
        rect.axisAligned = world.b == 0 && world.c == 0;
        rect.color = {g->color.r, g->color.g, g->color.b, alpha};
        out.push_back(rect);
        return true;
    });
    return out;
}

namespace {
// The columns [x0, x1] of row y whose pixel centres lie inside the rectangle; x0 > x1 if none.
void RowSpan(const FlatRect& rect, int y, int& x0, int& x1) {
    float cy = static_cast<float>(y) + 0.5f;
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    if (rect.axisAligned) {
        float minY = std::min(rect.corners[0].y, rect.corners[2].y);
        float maxY = std::max(rect.corners[0].y, rect.corners[2].y);
        if (cy >= minY && cy <= maxY) {
            lo = std::min(rect.corners[0].x, rect.corners[2].x);
            hi = std::max(rect.corners[0].x, rect.corners[2].x);
        }
    } else {
        // The shape is convex, so the smallest and largest crossings of its edges with this row
        // bound the span.
        for (int i = 0; i < 4; ++i) {
            Vec2 p = rect.corners[static_cast<size_t>(i)];
            Vec2 q = rect.corners[static_cast<size_t>((i + 1) % 4)];
            // A level edge would divide by zero below; it counts with both ends when the row's
            // centre line lies exactly on it.
            if (p.y == q.y) {
                if (cy == p.y) {
                    lo = std::min({lo, p.x, q.x});
                    hi = std::max({hi, p.x, q.x});
                }
                continue;
            }
            if (cy < std::min(p.y, q.y) || cy > std::max(p.y, q.y))
                continue;
            // For an edge from (0, 0) to (10, 20), row 4 has its centre at 4.5 and crosses at x =
            // 2.25.
            float x = p.x + (cy - p.y) * (q.x - p.x) / (q.y - p.y);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    if (lo > hi) {
        x0 = 1;
        x1 = 0;
        return;
    }
    // Column x has its centre at x + 0.5. A span from 2.25 to 7.5 gives columns 2 to 7; one from
    // 2.6 to 3.4 holds no centre and gives 3 and 2, which callers read as empty.
    x0 = static_cast<int>(std::ceil(lo - 0.5f));
    x1 = static_cast<int>(std::floor(hi - 0.5f));
}

uint8_t Channel(float value) {
    // Clamped before the cast, since a value beyond 255 would wrap round to a wrong shade.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}
}  // namespace

void PaintFlat(const std::vector<FlatRect>& rects, int width, int height,
               std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    const uint8_t black[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < rgba.size(); i += 4)
        std::memcpy(&rgba[i], black, 4);
    for (const FlatRect& rect : rects) {
        float minY = rect.corners[0].y, maxY = rect.corners[0].y;
        for (auto& p : rect.corners) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // Clipped to the buffer here, so a rectangle wholly above or below it ends with y0 > y1
        // and is skipped.
        int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
        int y1 = std::min(height - 1, static_cast<int>(std::floor(maxY - 0.5f)));
        if (y0 > y1)
            continue;
        const float src[3] = {rect.color.r, rect.color.g, rect.color.b};
        float alpha = rect.color.a;
        bool opaque = alpha >= 1;
        // What each channel value becomes under this colour, worked out once per rectangle.
        uint8_t blend[3][256];
        uint8_t solid[4] = {0, 0, 0, 255};
        for (int k = 0; k < 3; ++k) {
            // An opaque colour ignores what lies beneath, so its table stays unfilled and the row
            // loop must not read it.
            if (opaque) {
                solid[k] = Channel(src[k] * 255.0f);
                continue;
            }
            // Full red at alpha 0.5 over a channel value of 100 gives 127.5 + 50 = 177.5, stored
            // as 178.
            for (int v = 0; v < 256; ++v)
                blend[k][v] =
                    Channel(src[k] * alpha * 255.0f + static_cast<float>(v) * (1 - alpha));
        }
        for (int y = y0; y <= y1; ++y) {
            int x0, x1;
            RowSpan(rect, y, x0, x1);
            // Must come before the pixel address is formed, as a span can start left of the buffer
            // or end beyond it.
            x0 = std::max(0, x0);
            x1 = std::min(width - 1, x1);
            if (x0 > x1)
                continue;
            uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x0) * 4];
            uint8_t* end = px + static_cast<size_t>(x1 - x0 + 1) * 4;
            if (opaque) {
                std::memcpy(px, solid, 4);
                // Doubling copies fill the row from its own start.
                for (size_t done = 4, total = static_cast<size_t>(end - px); done < total;) {
                    // A row of 10 pixels is 40 bytes: after the first 4, copies of 4, 8, 16 and 8
                    // complete it. n never exceeds done, so source and destination do not overlap,
                    // as memcpy requires.
                    size_t n = std::min(done, total - done);
                    std::memcpy(px + done, px, n);
                    done += n;
                }
                continue;
            }
            for (; px < end; px += 4) {
                // The fourth byte is left alone, so the result stays opaque whatever is blended
                // onto it.
                px[0] = blend[0][px[0]];
                px[1] = blend[1][px[1]];
                px[2] = blend[2][px[2]];
            }
        }
    }
}

void PaintFlat(const Engine& engine, int width, int height, std::vector<uint8_t>& rgba) {
    // Records and paints in one go, unlike RenderTo, which puts the painting off.
    PaintFlat(RecordFlat(engine), width, height, rgba);
}

}  // namespace engine
