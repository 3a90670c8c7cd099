/*
 * Delays pixel work until Realize: Defer queues painters, and Realize sizes the buffer and runs
 * what is queued, once. Reset replaces size, format and pixels together.
 */
#include "platform/texture.h"

namespace engine {

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      format_(format),
      mipmaps_(mipmaps) {}

void Texture::Realize() const {
    size_t size = static_cast<size_t>(width_) * height_ * bytesPerPixel();
    if (pixels_.size() != size)
        pixels_.resize(size, 0);
    if (pending_) {
        PixelPainter paint = std::move(pending_);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly, and
        // before paint runs.
        pending_ = nullptr;
        paint(pixels_);
    }
}

void Texture::Reset(int width, int height, TextureFormat format, std::vector<uint8_t> pixels) {
    width_ = width;
    height_ = height;
    format_ = format;
    // Without this, queued painters would paint over the new pixels at the next Realize.
    pending_ = nullptr;
    pixels_ = std::move(pixels);
    pixels_.resize(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    Apply();
}

void Texture::Defer(PixelPainter paint) {
    if (!paint)
        return;
    if (pending_)
        paint = [first = std::move(pending_), then = std::move(paint)](std::vector<uint8_t>& px) {
            first(px);
            then(px);
        };
    pending_ = std::move(paint);
}

void RenderTexture::Realize() const {
    size_t size = static_cast<size_t>(width_) * height_ * 4;
    if (pending_) {
        auto paint = std::move(pending_);
        pending_.reset();
        // Starts from zeroed pixels, whereas Texture's painters work on what is already there.
        pixels_.assign(size, 0);
        (*paint)(pixels_);
        return;
    }
    if (pixels_.size() != size)
        pixels_.assign(size, 0);
}

}  // namespace engine
