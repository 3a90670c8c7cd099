// Writing the engine's off-screen pictures as PNG files (through SDL2_image).
#pragma once

#include <filesystem>

namespace engine {
class RenderTexture;
}

namespace engine::sdl {

// Writes the picture (rows bottom up, RGBA) the right way up as an opaque RGB PNG file; false
// with an error line when the file cannot be written.
bool SavePng(const RenderTexture& picture, const std::filesystem::path& file);

}  // namespace engine::sdl
