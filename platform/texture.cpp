/*
 * Gives a texture a zeroed pixel buffer that fits its size and format, and swaps in new contents
 * on Reset.
 */
#include "platform/texture.h"

namespace engine {

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      format_(format),
      mipmaps_(mipmaps),
      pixels_(static_cast<size_t>(width_) * height_ * (format == TextureFormat::RGB24 ? 3 : 4), 0) {
}

void Texture::Reset(int width, int height, TextureFormat format, std::vector<uint8_t> pixels) {
    width_ = width;
    height_ = height;
    format_ = format;
    pixels_ = std::move(pixels);
    // Cuts or zero-fills to the exact size; format_ must already be set, since bytesPerPixel reads
    // it.
    pixels_.resize(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
    Apply();
}

}  // namespace engine
