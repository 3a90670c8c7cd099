// What a move did, as a list of plain facts in the order they happen: what the game says to a
// player who cannot see the board (flow/announcements.h turns them into texts). The facts come
// from the move's outcome; nothing here knows how it was worked out.
#pragma once

#include <string>
#include <vector>

#include "core/powerup_type.h"

namespace Velmora::Tessaly {

struct MoveFact {
    enum class Kind {
        Placed,        // a piece of `level` landed on (row, column)
        Refused,       // a drop was refused; (row, column) when known, else -1
        Merged,        // `count` pieces of `level` merged into one of `result` (0: the top
                       // level, which clears its block instead)
        Cleared,       // `count` pieces were taken off the board (a clearing)
        BombEarned,    // a bomb joined the stock
        PowerupUsed,   // a power-up of kind `powerup` went off on (row, column)
        Trashed,       // the piece on offer went to the trash; `count` uses of the trash so far
        Dealt,         // the next piece: `level`, and `second` for a pair (0 for a single piece)
        PowerupDealt,  // a power-up of kind `powerup` waits to be used
        Hint,          // a first-game hint showed `text`
        GameOver,      // the game ended with `score`; `newBest` when it beat the best score
        Score,         // the score after the move: `score`
        Undone,        // the last move was taken back
    };
    Kind kind = Kind::Placed;
    // Board coordinates, 0 to 4 (row 0 at the top); -1 where there is none.
    int row = -1, column = -1;
    // Level numbers, 1 to 7.
    int level = 0, result = 0, second = 0;
    int count = 0;
    PowerupType powerup = PowerupType::Bomb;
    long long score = 0;
    bool newBest = false;
    std::string text;

    bool operator==(const MoveFact&) const = default;
};
using MoveFacts = std::vector<MoveFact>;

}  // namespace Velmora::Tessaly
