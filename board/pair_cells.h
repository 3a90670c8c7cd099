// Where the two cells of a two-cell piece lie on the board, by the holder's turn.
#pragma once

#include <cmath>

#include "platform/game_object.h"
#include "platform/rect_transform.h"

namespace Velmora::Tessaly {

struct CellOffset {
    int dr, dc;
};

// The holder's turn as a multiple of 90 in 0..270: the holder is dealt at 0 and every tap adds
// -90, so rounding only absorbs the float error of repeated turns.
inline int HolderTurn(const engine::GameObject& holder) {
    float turn = holder.transform().localRotationZ();
    int quarter = static_cast<int>(std::lround(turn / 90.0f)) % 4;
    return quarter * 90;
}

// Where the other cell goes from the dragged cell, by the holder's turn (0, 90, 180, 270).
// Rows grow downward, so "up" on screen is row - 1.
inline CellOffset OtherCellOffset(int turn, bool piece1Dragged) {
    CellOffset fromPiece1;  // where piece2 lies relative to piece1
    switch (turn) {
        case 90:
            fromPiece1 = {-1, 0};
            break;
        case 180:
            fromPiece1 = {0, -1};
            break;
        case 270:
            fromPiece1 = {1, 0};
            break;
        default:
            fromPiece1 = {0, 1};
            break;
    }
    if (piece1Dragged)
        return fromPiece1;
    return {-fromPiece1.dr, -fromPiece1.dc};
}

}  // namespace Velmora::Tessaly
