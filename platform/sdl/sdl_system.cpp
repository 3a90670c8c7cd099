/*
 * Offers clipboard text to SDL first and to the wrapped services when SDL fails.
 */
#include "platform/sdl/sdl_system.h"

#include <SDL.h>

namespace engine::sdl {

bool SdlSystem::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0)
        return true;
    return inner_.SetClipboardText(text);
}

}  // namespace engine::sdl
