// Shared measures of the game scene's layout, in canvas units (a portrait canvas of 1080 x 1920,
// origin at the lower left, y up).
#pragma once

#include "platform/math.h"
#include "platform/rect_transform.h"

namespace Velmora::Tessaly::layout {

inline constexpr engine::Vec2 kCanvasSize{1080, 1920};
inline constexpr engine::Vec2 kBoardCentre{540, 1060};
inline constexpr float kBoardSize = 960;
inline constexpr float kTileSize = 180;
inline constexpr float kTilePitch = 190;
inline constexpr float kPieceSize = 170;
// The band at the bottom holds the piece on offer (centre), the trash (left) and the bomb (right).
inline constexpr engine::Vec2 kOfferCentre{540, 300};
inline constexpr engine::Vec2 kTrashCentre{160, 300};
inline constexpr engine::Vec2 kBombCentre{920, 300};
// The power-up tile sits in the upper left corner, beside the score lines.
inline constexpr engine::Vec2 kPowerupCentre{130, 1760};

// Places rect, whose parent covers the whole canvas, centred on a canvas point.
inline void PlaceOnCanvas(engine::RectTransform& rect, engine::Vec2 centre, engine::Vec2 size) {
    rect.PlaceAt({0.5f, 0.5f}, size, centre - kCanvasSize * 0.5f);
}

// Centred in the parent with an offset from the parent's centre.
inline void PlaceCentred(engine::RectTransform& rect, engine::Vec2 offset, engine::Vec2 size) {
    rect.PlaceAt({0.5f, 0.5f}, size, offset);
}

}  // namespace Velmora::Tessaly::layout
