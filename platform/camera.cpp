/*
 * Draws the scene into an off-screen target through the backend, and copies rectangles of the
 * shared active target into textures. ReadPixels checks the rectangle against both images, then
 * copies at once or, when the target holds a recording, hands the same copy to the texture to run
 * later.
 */
#include "platform/camera.h"

#include <cstring>

#include "platform/engine.h"

namespace engine {

std::shared_ptr<RenderTexture> Camera::active;

void Camera::Render() {
    if (targetTexture)
        engine_.backend().RenderTo(engine_, *targetTexture);
}

namespace {
// Copies a rectangle of RGBA rows into rows of bpp bytes a pixel (RGB drops the alpha).
void CopyRect(const uint8_t* src, int srcWidth, int x, int y, int width, int height, uint8_t* dst,
              int dstWidth, int dx, int dy, int bpp) {
    for (int row = 0; row < height; ++row) {
        // The cast makes the row product size_t rather than int. With srcWidth 100, x 5 and y 2,
        // the first row starts at byte (2 * 100 + 5) * 4 = 820.
        const uint8_t* s = src + (static_cast<size_t>(y + row) * srcWidth + x) * 4;
        uint8_t* d = dst + (static_cast<size_t>(dy + row) * dstWidth + dx) * bpp;
        if (bpp == 4) {
            std::memcpy(d, s, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int col = 0; col < width; ++col, s += 4, d += bpp)
            std::memcpy(d, s, static_cast<size_t>(bpp));
    }
}
}  // namespace

bool Camera::ReadPixels(Texture& texture, int x, int y, int width, int height, int dx, int dy) {
    if (!active || x < 0 || y < 0 || width < 0 || height < 0 || x + width > active->width() ||
        y + height > active->height() || dx < 0 || dy < 0 || dx + width > texture.width() ||
        dy + height > texture.height())
        return false;
    int bpp = texture.bytesPerPixel();
    int srcWidth = active->width(), srcHeight = active->height(), dstWidth = texture.width();
    if (auto paint = active->deferred()) {
        // The target holds a recording, not pixels yet: the texture paints it when first read.
        texture.Defer([=](std::vector<uint8_t>& dst) {
            // The sizes and the recording are captured by value, since active may name another
            // target by the time this runs.
            std::vector<uint8_t> src(static_cast<size_t>(srcWidth) * srcHeight * 4, 0);
            (*paint)(src);
            CopyRect(src.data(), srcWidth, x, y, width, height, dst.data(), dstWidth, dx, dy, bpp);
        });
        return true;
    }
    CopyRect(active->pixels().data(), srcWidth, x, y, width, height, texture.pixels().data(),
             dstWidth, dx, dy, bpp);
    return true;
}

}  // namespace engine
