// Pictures held in memory: textures and off-screen render targets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class TextureFormat { RGB24, RGBA32 };

// Writes a whole picture into pixels already sized for it. A capture that records what it shows
// hands one of these on instead of pixels, so the picture is painted only if something reads it.
using PixelPainter = std::function<void(std::vector<uint8_t>& pixels)>;

// A picture in memory, rows from the bottom up (as read back from a render target). Its pixels
// exist from the first read of pixels(): until then nothing is allocated, and a picture given as
// a painter (Defer) is painted then.
class Texture {
  public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool mipmaps = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }
    // The pixels (width x height x bytesPerPixel, zero where nothing was written).
    std::vector<uint8_t>& pixels() {
        Realize();
        return pixels_;
    }
    const std::vector<uint8_t>& pixels() const {
        Realize();
        return pixels_;
    }
    // Replaces size and pixels (decoding a file into the texture); pixels must fit the size.
    void Reset(int width, int height, TextureFormat format, std::vector<uint8_t> pixels);
    // Makes paint write the pixels at their first read, after any writes deferred before it.
    void Defer(PixelPainter paint);
    // True while the pixels wait for their first read.
    bool deferred() const { return static_cast<bool>(pending_); }
    // Bumped whenever the pixels change, so that drawing caches know to upload them again.
    uint64_t version() const { return version_; }
    void Apply() { ++version_; }

  private:
    void Realize() const;
    int width_, height_;
    TextureFormat format_;
    bool mipmaps_;
    mutable std::vector<uint8_t> pixels_;
    mutable PixelPainter pending_;
    uint64_t version_ = 1;
};

// An off-screen target the main camera can render into; holds RGBA pixels, rows bottom up. The
// pixels are allocated when first used, so a target made at start costs nothing until a capture.
// A backend may render into it as a painter (Defer): the picture is then painted at the first
// read of pixels(), and ReadPixels passes the painter on instead of copying.
class RenderTexture {
  public:
    RenderTexture(int width, int height, int depthBits)
        : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height), depth_(depthBits) {}
    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depth_; }
    std::vector<uint8_t>& pixels() {
        Realize();
        return pixels_;
    }
    const std::vector<uint8_t>& pixels() const {
        Realize();
        return pixels_;
    }
    // The next read of pixels() paints them with paint (replacing whatever the target held).
    void Defer(std::shared_ptr<const PixelPainter> paint) { pending_ = std::move(paint); }
    // The painter waiting for the first read, or null when the pixels are there.
    const std::shared_ptr<const PixelPainter>& deferred() const { return pending_; }
    // Lets the pixels go (they are allocated again, blank, when next used).
    void Release() {
        pending_.reset();
        std::vector<uint8_t>().swap(pixels_);
    }

  private:
    void Realize() const;
    int width_, height_, depth_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::shared_ptr<const PixelPainter> pending_;
};

}  // namespace engine
