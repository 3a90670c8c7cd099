// Coordinates on the 5 x 5 board.
#pragma once

#include <cstdint>
#include <string>

namespace Velmora::Tessaly {

// Tiles per row and per column; every bound of the board's operations is this value.
inline constexpr int NUM_OF_TILES_PER_LINE = 5;

// A place on the board. Row 0 is the top row and rows grow downward; column 0 is the left
// column and columns grow to the right. Valid values are 0 to 4.
struct BoardCoord {
    int32_t row = 0;
    int32_t column = 0;
    constexpr bool operator==(const BoardCoord&) const = default;
};

// The scene name of the tile at (row, column): "TileRow1Column1" for (0, 0).
inline std::string TileObjectName(int row, int column) {
    return "TileRow" + std::to_string(row + 1) + "Column" + std::to_string(column + 1);
}

}  // namespace Velmora::Tessaly
