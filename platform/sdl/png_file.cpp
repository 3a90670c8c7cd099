/*
 * Saves a rendered picture as a PNG and brings PNG files back as rows or as an SDL surface. Saving
 * encodes in memory before it opens the file, so a failed encoding leaves an existing file as it
 * was. Loading is a chain: LoadPngSurface builds on ReadPng, and a failure's reason passes back
 * through the same error pointer.
 */
#include "platform/sdl/png_file.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/log.h"
#include "platform/png.h"
#include "platform/read_file.h"
#include "platform/texture.h"

namespace engine::sdl {

namespace {
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

bool SavePng(const RenderTexture& picture, const std::filesystem::path& file) {
    int w = picture.width(), h = picture.height();
    // The loops below read w * h * 4 bytes, so a shorter buffer is refused here.
    if (w <= 0 || h <= 0 || picture.pixels().size() < static_cast<size_t>(w) * h * 4) {
        Log::Error("Nothing to write to " + file.string());
        return false;
    }
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 3);
    const auto& src = picture.pixels();
    for (int y = 0; y < h; ++y) {
        // Turns the rows over: with h = 3, output row 0 comes from row 2.
        const uint8_t* in = &src[static_cast<size_t>(h - 1 - y) * w * 4];
        uint8_t* out = &rows[static_cast<size_t>(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            out[x * 3 + 0] = in[x * 4 + 0];
            out[x * 3 + 1] = in[x * 4 + 1];
            out[x * 3 + 2] = in[x * 4 + 2];
        }
    }
    std::vector<uint8_t> png = EncodePng(w, h, 3, rows);
    if (png.empty()) {
        Log::Error("Could not write " + file.string() + ": the picture could not be encoded");
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    std::unique_ptr<std::FILE, FileClose> out(std::fopen(file.string().c_str(), "wb"));
    bool ok = out && std::fwrite(png.data(), 1, png.size(), out.get()) == png.size();
    // fclose stands before ok so that the file is closed even after a short write. Its result
    // counts too, as buffered bytes may fail only then; release() prevents a second close by the
    // deleter.
    ok = out && std::fclose(out.release()) == 0 && ok;
    if (!ok)
        Log::Error("Could not write " + file.string() + ": " + std::strerror(errno));
    return ok;
}

std::optional<DecodedRows> ReadPng(const std::filesystem::path& file, std::string* error) {
    auto bytes = ReadFileBytes(file, error);
    if (!bytes)
        return std::nullopt;
    return DecodePngRows(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                         error);
}

SDL_Surface* LoadPngSurface(const std::filesystem::path& file, std::string* error) {
    auto rows = ReadPng(file, error);
    if (!rows)
        return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, rows->width, rows->height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    const size_t rowBytes = static_cast<size_t>(rows->width) * 4;
    // Copied row by row because the surface's pitch may exceed the packed rowBytes.
    for (int y = 0; y < rows->height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    rows->rgba.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    return surface;
}

}  // namespace engine::sdl
