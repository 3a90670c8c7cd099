// The turn of a two-cell piece's holder, as the board's rules take it (board_rules.h says where
// each cell lands for a turn).
#pragma once

#include <cmath>

#include "platform/game_object.h"
#include "platform/rect_transform.h"

namespace Velmora::Tessaly {

// The holder's turn as a multiple of 90 in 0..270: the holder is dealt at 0 and every tap adds
// -90, so rounding only absorbs the float error of repeated turns.
inline int HolderTurn(const engine::GameObject& holder) {
    float turn = holder.transform().localRotationZ();
    int quarter = static_cast<int>(std::lround(turn / 90.0f)) % 4;
    return quarter * 90;
}

}  // namespace Velmora::Tessaly
