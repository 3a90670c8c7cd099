// PNG files to and from SDL surfaces: stb_image reads them (the engine's DecodePngRows) and
// stb_image_write writes them (EncodePng), so the desktop needs no image library of its own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/image_decode.h"

struct SDL_Surface;

namespace engine {
class RenderTexture;
}

namespace engine::sdl {

// Writes the picture (rows bottom up, RGBA) the right way up as an opaque, compressed RGB PNG
// file; false with an error line when the file cannot be written.
bool SavePng(const RenderTexture& picture, const std::filesystem::path& file);

// The PNG file's pixels, RGBA rows top row first, or nullopt with the reason in error: the file
// cannot be read, or the decoder's reason (not a PNG, damaged, too large, a JPEG).
std::optional<DecodedRows> ReadPng(const std::filesystem::path& file, std::string* error = nullptr);

// The PNG file as a new RGBA32 surface (the caller frees it with SDL_FreeSurface), or null with
// the reason in error, as ReadPng gives it.
SDL_Surface* LoadPngSurface(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace engine::sdl
