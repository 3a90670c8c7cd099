#include "platform/sdl/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/log.h"

namespace engine::sdl {

void TellPlayer(const std::string& text) {
    Log::Error(text);
    ShowMessageBox(text);
}

void ShowMessageBox(const std::string& text) {
    // A driver chosen to have no windows means no box: tests, servers, scripted runs.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        return;
    }
    // Without a window system it fails at once; the line was said.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tessaly", text.c_str(), nullptr);
}

}  // namespace engine::sdl
