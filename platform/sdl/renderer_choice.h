// Which of SDL's renderers suits this machine; shared by the game and its benchmark yardstick.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace engine::sdl {

// The render driver to use: the one asked for, else SDL's software renderer where the machine has
// no graphics device (a virtual display, a container), else empty for SDL's best. Without a
// device a GL context is itself a software rasteriser that is slow to start and to draw, while
// SDL's own keeps the window's pixels between frames, so only what changed is redrawn.
inline std::string ChooseRenderDriver(const std::string& wanted) {
    if (!wanted.empty())
        return wanted;
#if defined(__linux__)
    std::error_code ec;
    bool device = std::filesystem::exists("/dev/nvidia0", ec);
    for (auto it = std::filesystem::directory_iterator("/dev/dri", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0)
            device = true;
    }
    if (!device)
        return "software";
#endif
    return {};
}

}  // namespace engine::sdl
