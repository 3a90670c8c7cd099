/*
 * Stands in for a screen and a sound device: sounds become records, frames are counted, and
 * pictures are painted by a small software rasteriser. PaintFlat visits objects in drawing order
 * and blends each one over what is already in the buffer, so later objects cover earlier ones.
 */
#include "platform/headless_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/texture.h"
#include "platform/widgets.h"

namespace engine {

void RecordingAudio::Play(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    PlayedSound s{clip.name, source.gameObject().name, oneShot,
                  source.engine().time().unscaledTime};
    // onPlay hears the sound whether or not it is kept; Count sees only kept plays.
    if (keepHistory)
        played_.push_back(s);
    if (onPlay)
        onPlay(s);
}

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
    PaintFlat(engine, target.width(), target.height(), target.pixels());
}

void PaintFlat(const Engine& engine, int width, int height, std::vector<uint8_t>& rgba) {
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    // Alpha starts at 255 and the blend below leaves it alone, so the result is opaque over black.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    VisitDrawOrder(engine, [&](GameObject& obj) {
        const Graphic* g = nullptr;
        // Only the first enabled graphic of an object is painted.
        for (auto& c : obj.components()) {
            auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (graphic && graphic->enabled()) {
                g = graphic;
                break;
            }
        }
        if (!g)
            return true;
        if (auto* text = dynamic_cast<const Text*>(g); text && text->text.empty())
            return true;
        float alpha = g->DrawAlpha();
        if (alpha <= 0)
            return true;
        auto corners = obj.transform().GetWorldCorners();
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (auto& p : corners) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // The bounding box is cut to the buffer. A rectangle wholly outside gives a start beyond
        // its end, so the loops do not run.
        int x0 = std::max(0, static_cast<int>(std::floor(minX)));
        int x1 = std::min(width - 1, static_cast<int>(std::ceil(maxX)));
        int y0 = std::max(0, static_cast<int>(std::floor(minY)));
        int y1 = std::min(height - 1, static_cast<int>(std::ceil(maxY)));
        Affine inv = obj.transform().LocalToWorld().Inverse();
        Vec2 lo = obj.transform().rectMin();
        Vec2 size = obj.transform().size();
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // The pixel's centre is taken back into the object's own space, where a turned
                // rectangle is upright again and four comparisons decide.
                Vec2 local = inv.Apply({x + 0.5f, y + 0.5f});
                if (local.x < lo.x || local.x > lo.x + size.x || local.y < lo.y ||
                    local.y > lo.y + size.y)
                    continue;
                uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                const float src[3] = {g->color.r, g->color.g, g->color.b};
                // White at alpha 0.5 over black gives 127.5, which rounds to 128.
                for (int k = 0; k < 3; ++k)
                    px[k] = static_cast<uint8_t>(std::lround(
                        std::clamp(src[k] * alpha * 255.0f + px[k] * (1 - alpha), 0.0f, 255.0f)));
            }
        }
        return true;
    });
}

}  // namespace engine
