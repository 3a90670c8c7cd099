// The level of a piece.
#pragma once

#include <cstdint>

namespace Velmora::Tessaly {

// A piece's level. The level number shown to the player is the value + 1; points are level
// numbers x 10. levelSeven is the top: a piece never rises above it.
enum class PieceValue : int32_t {
    levelOne = 0,
    levelTwo = 1,
    levelThree = 2,
    levelFour = 3,
    levelFive = 4,
    levelSix = 5,
    levelSeven = 6,
};

inline constexpr int kPieceLevels = 7;

// The value as its index 0..6 (the order of the level pictures).
constexpr int ToIndex(PieceValue value) {
    return static_cast<int>(value);
}
// The level number 1..7 that scores count in.
constexpr int LevelNumber(PieceValue value) {
    return static_cast<int>(value) + 1;
}
// The value of index 0..6; callers pass only valid indices.
constexpr PieceValue FromIndex(int index) {
    return static_cast<PieceValue>(index);
}

}  // namespace Velmora::Tessaly
