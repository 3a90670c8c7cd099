// The picture reader given any bytes as a PNG file: reading never crashes; a picture it accepts
// has the size it reports within the limits, and written back as PNG reads back the same pixels;
// a file it refuses comes with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/image_decode.h"
#include "platform/png.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_picture: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto picture = engine::DecodePng(std::span<const uint8_t>(data, size), &error);
    if (!picture) {
        if (error.empty())
            Fail("a refused file without a reason");
        return 0;
    }
    int w = picture->width(), h = picture->height();
    if (w <= 0 || h <= 0 || static_cast<uint32_t>(w) > engine::kMaxPictureSide ||
        static_cast<uint32_t>(h) > engine::kMaxPictureSide ||
        static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > engine::kMaxPicturePixels)
        Fail("a picture of " + std::to_string(w) + " x " + std::to_string(h));
    if (picture->format() != engine::TextureFormat::RGBA32 ||
        picture->pixels().size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        Fail("the pixels do not fit the size");
    auto back = engine::DecodePng(engine::EncodePng(*picture), &error);
    if (!back || back->pixels() != picture->pixels())
        Fail("written back, the picture reads differently: " + error);
    return 0;
}
