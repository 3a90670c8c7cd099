// The game's part of the page's state: the board, the score, the best score, the piece on offer
// and the tools, read from the game's own components.
#pragma once

#include <nlohmann/json.hpp>

namespace Velmora::Tessaly::web {

// language: the language the interface shows; board: 5 rows of 5 level numbers (0: empty); merging:
// a merge is running; gameOver: the board is full; powerups: the power-ups lying on the board;
// score and best; offer: the piece on the starting tile (levels, twoCell, rotation, rect, and for a
// pair its cells piece1 and piece2 with their levels and rects) or null; bombs and trash: the
// tools' counters; screenshot: the game-over capture's width, height and share of pixels that are
// not black, or null. Adds nothing outside the game scene.
void DescribeGame(nlohmann::json& state);

}  // namespace Velmora::Tessaly::web
