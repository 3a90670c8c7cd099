/*
 * Drops the alpha of a bottom-up RGBA picture, turns its rows top down in memory and has
 * SDL2_image write them out, with a log line and false on failure.
 */
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "platform/log.h"
#include "platform/texture.h"

namespace engine::sdl {

bool SavePng(const RenderTexture& picture, const std::filesystem::path& file) {
    int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0 || picture.pixels().size() < static_cast<size_t>(w) * h * 4) {
        Log::Error("Nothing to write to " + file.string());
        return false;
    }
    std::vector<Uint8> rows(static_cast<size_t>(w) * h * 3);
    const auto& src = picture.pixels();
    for (int y = 0; y < h; ++y) {
        // The last source row becomes the first output row: with h = 4, y = 0 reads row 3 and y =
        // 3 reads row 0.
        const Uint8* in = &src[static_cast<size_t>(h - 1 - y) * w * 4];
        Uint8* out = &rows[static_cast<size_t>(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            out[x * 3 + 0] = in[x * 4 + 0];
            out[x * 3 + 1] = in[x * 4 + 1];
            out[x * 3 + 2] = in[x * 4 + 2];
        }
    }
    // The surface borrows the memory of rows, so rows must outlive it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        Log::Error(std::string("Could not write ") + file.string() + ": " + SDL_GetError());
        return false;
    }
    std::error_code ec;
    // A folder that could not be made is not reported here; the save then fails and logs it.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok)
        Log::Error(std::string("Could not write ") + file.string() + ": " + IMG_GetError());
    return ok;
}

}  // namespace engine::sdl
