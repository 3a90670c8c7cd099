// The game in play as plain values, read from the game scene: the board's levels, the piece on
// offer, the tools, the waiting power-up and the scores. What the page's mirror for screen
// readers shows and what the announcements compare; nothing here changes the game.
#pragma once

#include <array>

#include "core/board_coords.h"
#include "core/powerup_type.h"

namespace Velmora::Tessaly {

struct GameView {
    // False outside a game scene (the main menu), where nothing else is read.
    bool present = false;
    // Level numbers 1 to 7 by [row][column], 0 for an empty tile.
    std::array<std::array<int, NUM_OF_TILES_PER_LINE>, NUM_OF_TILES_PER_LINE> levels{};
    // The piece on offer: its level (0 for none) and, for a pair, the second cell's level and the
    // pair's turn (0, 90, 180, 270).
    int offer = 0, offerSecond = 0, offerTurn = 0;
    // Uses of the trash so far (2 is full) and bombs in stock.
    int trashUsed = 0, bombs = 0;
    bool powerupWaiting = false;
    PowerupType powerup = PowerupType::Bomb;
    long long score = 0, best = 0;
    bool gameOver = false;

    bool operator==(const GameView&) const = default;
};

// The current engine's game as it stands this frame.
GameView ReadGameView();

}  // namespace Velmora::Tessaly
