/*
 * Draws the scene into an off-screen target and copies pixels back from one; ReadPixels reads the
 * static active target, which Render does not set.
 */
#include "platform/camera.h"

#include "platform/engine.h"

namespace engine {

std::shared_ptr<RenderTexture> Camera::active;

void Camera::Render() {
    if (targetTexture)
        engine_.backend().RenderTo(engine_, *targetTexture);
}

bool Camera::ReadPixels(Texture& texture, int x, int y, int width, int height, int dx, int dy) {
    if (!active || x < 0 || y < 0 || width < 0 || height < 0 || x + width > active->width() ||
        y + height > active->height() || dx < 0 || dy < 0 || dx + width > texture.width() ||
        dy + height > texture.height())
        return false;
    int bpp = texture.bytesPerPixel();
    const auto& src = active->pixels();
    auto& dst = texture.pixels();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // Both offsets are row by row, with four bytes per source pixel: in a target 100 wide,
            // pixel (5, 2) starts at byte 820. A three-byte destination drops the fourth byte.
            size_t s = (static_cast<size_t>(y + row) * active->width() + (x + col)) * 4;
            size_t d = (static_cast<size_t>(dy + row) * texture.width() + (dx + col)) * bpp;
            for (int k = 0; k < bpp; ++k)
                dst[d + k] = src[s + k];
        }
    }
    return true;
}

}  // namespace engine
