// The holder of a two-cell piece.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace Velmora::Tessaly {

// Dragged and turned as one; on the board it falls apart into two single pieces. Both cells are
// direct children of the holder. At the starting turn piece1 is the left cell and piece2 the
// right one, in the next column.
class TwoPiece final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> piece1;
    engine::Ref<engine::GameObject> piece2;
};

}  // namespace Velmora::Tessaly
