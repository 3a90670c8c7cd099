/*
 * Turns an SDL keycode into the browser's key name, by a switch for the special keys and by
 * arithmetic for the letters.
 */
#include "platform/sdl/key_names.h"

#include <SDL.h>

namespace engine::sdl {

std::string KeyName(int sdlKeycode) {
    switch (sdlKeycode) {
        case SDLK_LEFT:
            return "ArrowLeft";
        case SDLK_RIGHT:
            return "ArrowRight";
        case SDLK_UP:
            return "ArrowUp";
        case SDLK_DOWN:
            return "ArrowDown";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Enter";
        case SDLK_SPACE:
            return " ";
        case SDLK_TAB:
            return "Tab";
        case SDLK_ESCAPE:
            return "Escape";
        default:
            break;
    }
    // SDL's letter keycodes are consecutive, so SDLK_c, two past SDLK_a, gives "c".
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return std::string(1, static_cast<char>('a' + (sdlKeycode - SDLK_a)));
    return "";
}

}  // namespace engine::sdl
