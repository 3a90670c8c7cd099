// How long an MP3 file plays, read with libmpg123 without a sound device.
#pragma once

#include <filesystem>

namespace engine::sdl {

// The playing time of the file in seconds, encoder delay and padding left out; 0 when the file is
// missing or is not MP3.
float Mp3Length(const std::filesystem::path& file);

}  // namespace engine::sdl
