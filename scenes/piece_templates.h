// The templates of what the player moves: the single piece, the two-cell piece and the power-ups.
// Each builds a fresh object tree when a piece is created from it.
#pragma once

#include "core/powerup_type.h"
#include "platform/engine.h"

namespace Velmora::Tessaly {

// A single piece: Image with the level's picture, GamePiece with "piece1".."piece7", a hit-test
// switch and a DragHandler.
engine::Prefab SinglePieceTemplate();
// A two-cell piece: a holder with TwoPiece, its own rectangle and hit-test switch; children
// "piece1" on the left and "piece2" on the right, each a single piece.
engine::Prefab TwoPieceTemplate();
// A power-up of the kind: tag "Powerup", Powerup, picture "powerup_<Kind>", hit-test switch and
// a DragHandler.
engine::Prefab PowerupTemplate(PowerupType type);
// The glow over the power-up tile when a power-up is dealt: picture "glow", catching no hits.
engine::Prefab GlowTemplate();

}  // namespace Velmora::Tessaly
