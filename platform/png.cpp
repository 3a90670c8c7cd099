/*
 * Compresses pixels to PNG bytes in memory. The texture overload reverses the row order and passes
 * its copy to the row overload, which checks the sizes before it runs the encoder.
 */
#include "platform/png.h"

#include <algorithm>
#include <memory>

#include "platform/image_decode.h"
#include "platform/texture.h"

// Every name of the writer stays inside this file, so no other copy of it can clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {
namespace {

// The encoder's buffer comes from the writer's own allocator, so plain delete would not match it.
struct StbFree {
    void operator()(unsigned char* p) const { STBIW_FREE(p); }
};

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, int channels,
                               std::span<const uint8_t> topDownRows) {
    // The side limit also keeps the row stride within int: 16384 pixels of 4 channels make 65536
    // bytes.
    if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) > kMaxPictureSide ||
        static_cast<uint32_t>(height) > kMaxPictureSide || (channels != 3 && channels != 4))
        return {};
    size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // The writer gets a bare pointer, so a short span would be read past its end.
    if (topDownRows.size() != rowBytes * static_cast<size_t>(height))
        return {};
    int length = 0;
    std::unique_ptr<unsigned char, StbFree> png(stbi_write_png_to_mem(
        topDownRows.data(), static_cast<int>(rowBytes), width, height, channels, &length));
    if (!png || length <= 0)
        return {};
    return {png.get(), png.get() + length};
}

std::vector<uint8_t> EncodePng(const Texture& texture) {
    int w = texture.width(), h = texture.height(), bpp = texture.bytesPerPixel();
    size_t rowBytes = static_cast<size_t>(w) * static_cast<size_t>(bpp);
    const auto& pixels = texture.pixels();
    if (w <= 0 || h <= 0 || pixels.size() != rowBytes * static_cast<size_t>(h))
        return {};
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < h; ++y) {
        // With h = 3, output row 0 takes source row 2 and row 2 takes row 0.
        auto src =
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(h - 1 - y) * rowBytes);
        std::copy(src, src + static_cast<std::ptrdiff_t>(rowBytes),
                  flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
    }
    // Passing bpp as channels makes a texture of neither 3 nor 4 bytes per pixel yield an empty
    // vector.
    return EncodePng(w, h, bpp, flipped);
}

}  // namespace engine
