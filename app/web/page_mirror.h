// The page's mirror of the game for assistive technology (web/mirror.js builds it as plain DOM
// beside the canvas, after the first frame): the board as a grid of 25 named cells, the piece on
// offer, the tools, the waiting power-up, the scores, the controls of the topmost panel (or of the
// game) as buttons with their names, where the game's focus is, and the announcements of the
// moves for a polite live region. Every text is in the game's language. The mirror only reads the
// game; what it does is what keys do (focus, Enter) through KeyboardPlay.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace Velmora::Tessaly::web {

// Listens to the engine's announcements from now on (made once, when the page's loop starts).
void StartPageMirror(engine::Engine& engine);

// The mirror's description now, as JSON: {"scene", "lang", "theme", "labels", "cells", "items",
// "panel", "texts", "controls", "focus", "said"}; rectangles in canvas pixels, origin upper
// left, under keys named "rect". "said" holds the announcements made since the last description.
std::string DescribeMirror();

}  // namespace Velmora::Tessaly::web
