// The desktop's keys under the names the browser gives them (KeyboardEvent.key).
#pragma once

#include <string>

namespace engine::sdl {

// The name of a key the game may use ("ArrowLeft", "Enter", " ", "Tab", "Escape", letters in
// lower case), or "" for a key it never uses.
std::string KeyName(int sdlKeycode);

}  // namespace engine::sdl
