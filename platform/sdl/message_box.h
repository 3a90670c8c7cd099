// Telling a player something that stops the game from starting, where standard error may not be
// seen (a start from the desktop's menu).
#pragma once

#include <string>

namespace engine::sdl {

// Shows text in a message box of the window system, titled "Tessaly", which waits until the
// player closes it. Without a display (no window system, or SDL's dummy or offscreen video driver
// chosen) nothing is shown.
void ShowMessageBox(const std::string& text);
// Writes text as an error line of the log (standard error), then shows it in the message box.
void TellPlayer(const std::string& text);

}  // namespace engine::sdl
