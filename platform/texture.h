// Pictures held in memory: textures and off-screen render targets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class TextureFormat { RGB24, RGBA32 };

// A picture in memory, rows from the bottom up (as read back from a render target).
class Texture {
  public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool mipmaps = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Replaces size and pixels (decoding a file into the texture); pixels must fit the size.
    void Reset(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);
    // Bumped whenever the pixels change, so that drawing caches know to upload them again.
    uint64_t version() const { return version_; }
    void Apply() { ++version_; }

  private:
    int width_, height_;
    TextureFormat format_;
    bool mipmaps_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

// An off-screen target the main camera can render into; holds RGBA pixels, rows bottom up. The
// pixels are allocated when first used, so a target made at start costs nothing until a capture.
class RenderTexture {
  public:
    RenderTexture(int width, int height, int depthBits)
        : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), depth_(depthBits) {}
    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depth_; }
    std::vector<uint8_t>& pixels() {
        Allocate();
        return pixels_;
    }
    const std::vector<uint8_t>& pixels() const {
        Allocate();
        return pixels_;
    }

  private:
    void Allocate() const {
        if (pixels_.empty())
            pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    }
    int width_, height_, depth_;
    mutable std::vector<uint8_t> pixels_;
};

}  // namespace engine
