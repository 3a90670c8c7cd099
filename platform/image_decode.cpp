#include "platform/image_decode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// Only the PNG reader, reading from memory; every name stays inside this file, so no other copy
// of stb_image in a linked library can clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#include <stb_image.h>

namespace engine {
namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);

std::nullopt_t Fail(std::string* error, std::string why) {
    if (error)
        *error = std::move(why);
    return std::nullopt;
}

uint32_t BigEndian(const uint8_t* p) {
    // Widened before the shift, since a top byte of 0x80 or more would not fit a signed int.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The file without its empty IDAT chunks (legal, but stb_image copies zero bytes to a null pointer
// for one that comes first, which is undefined), or nullopt when it has none. The chunks are
// walked as far as they are whole; stb_image judges the rest.
std::optional<std::vector<uint8_t>> WithoutEmptyData(std::span<const uint8_t> file) {
    std::vector<size_t> empty;
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t length = BigEndian(&file[at]);
        if (length > file.size() - at - 12)
            break;
        if (length == 0 && std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            empty.push_back(at);
        at += 12 + size_t{length};
    }
    if (empty.empty())
        return std::nullopt;
    std::vector<uint8_t> copy;
    copy.reserve(file.size());
    size_t from = 0;
    for (size_t at : empty) {
        copy.insert(copy.end(), file.begin() + static_cast<std::ptrdiff_t>(from),
                    file.begin() + static_cast<std::ptrdiff_t>(at));
        from = at + 12;
    }
    copy.insert(copy.end(), file.begin() + static_cast<std::ptrdiff_t>(from), file.end());
    return copy;
}

struct StbFree {
    void operator()(stbi_uc* p) const { stbi_image_free(p); }
};

}  // namespace

std::optional<DecodedRows> DecodePngRows(std::span<const uint8_t> file, std::string* error) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8)
        return Fail(error, "JPEG pictures are not supported, only PNG");
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0)
        return Fail(error, "not a PNG file");
    if (file.size() > static_cast<size_t>(INT32_MAX))
        return Fail(error, "unsupported size");

    // The size in the header first (PNG puts its header chunk first): a picture too large is
    // refused before anything is allocated.
    if (file.size() >= 24 && std::memcmp(file.data() + 12, "IHDR", 4) == 0) {
        uint32_t w = BigEndian(file.data() + 16), h = BigEndian(file.data() + 20);
        if (w > kMaxPictureSide || h > kMaxPictureSide || uint64_t{w} * h > kMaxPicturePixels)
            return Fail(error, "unsupported size");
    }

    auto cleaned = WithoutEmptyData(file);
    if (cleaned)
        file = *cleaned;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(
        file.data(), static_cast<int>(file.size()), &w, &h, &channels, STBI_rgb_alpha));
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        return Fail(error,
                    std::string("the picture is damaged (") + (reason ? reason : "unknown") + ")");
    }

    DecodedRows rows;
    rows.width = w;
    rows.height = h;
    const stbi_uc* begin = pixels.get();
    rows.rgba.assign(begin, begin + static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
    return rows;
}

std::optional<Texture> DecodePng(std::span<const uint8_t> file, std::string* error) {
    auto rows = DecodePngRows(file, error);
    if (!rows)
        return std::nullopt;
    // The file's first row is the top; textures keep the bottom row first: turned over in place.
    const int w = rows->width, h = rows->height;
    const auto rowBytes = static_cast<std::ptrdiff_t>(w) * 4;
    auto top = rows->rgba.begin(), bottom = rows->rgba.end() - rowBytes;
    for (; top < bottom; top += rowBytes, bottom -= rowBytes)
        std::swap_ranges(top, top + rowBytes, bottom);
    Texture texture(1, 1, TextureFormat::RGBA32);
    texture.Reset(w, h, TextureFormat::RGBA32, std::move(rows->rgba));
    return texture;
}

}  // namespace engine
