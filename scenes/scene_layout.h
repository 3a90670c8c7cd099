// Shared measures of the game scene's layout, in canvas units (a portrait canvas of 1080 x 1920,
// origin at the lower left, y up).
//
// On screens taller than the canvas's shape the canvas grows taller (it is fitted by width): the
// top bar keeps to the top edge and the band of tools to the bottom edge, and the board stays in
// the middle between them. On wider screens the canvas is fitted by height and everything keeps
// to the middle column.
#pragma once

#include "platform/math.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly::layout {

inline constexpr engine::Vec2 kCanvasSize{1080, 1920};
inline constexpr engine::Vec2 kBoardCentre{540, 1100};
inline constexpr float kBoardSize = 960;
inline constexpr float kTileSize = 180;
inline constexpr float kTilePitch = 190;
inline constexpr float kPieceSize = 170;

// The top bar (kept to the top edge): the best score above the running score, with the options
// button on the left and the power-up tile on the right, level with the score.
inline constexpr engine::Vec2 kBestCentre{540, 1856};
inline constexpr engine::Vec2 kScoreCaptionCentre{540, 1772};
inline constexpr engine::Vec2 kScoreCentre{540, 1676};
inline constexpr engine::Vec2 kOptionsCentre{100, 1700};
inline constexpr float kOptionsSize = 130;
inline constexpr engine::Vec2 kPowerupCentre{960, 1700};

// The band at the bottom (kept to the bottom edge) holds the piece on offer (centre), the trash
// (left) and the bomb (right), in boxes of one size on one line, with their captions below.
inline constexpr engine::Vec2 kOfferCentre{540, 310};
inline constexpr engine::Vec2 kTrashCentre{160, 310};
inline constexpr engine::Vec2 kBombCentre{920, 310};
inline constexpr float kToolBoxSize = 180;
inline constexpr float kToolCaptionY = -138;  // from the tool's centre

// Places rect, whose parent covers the whole canvas, centred on a canvas point.
// Drawing layers inside the game's canvas: the puffs and stars of a tile draw above the tiles that
// follow it, and the pop-up panels above every effect.
inline constexpr int kEffectsLayer = 1;
inline constexpr int kPanelsLayer = 2;
// Lifts obj and its children into a drawing layer of their own.
inline void DrawInLayer(engine::GameObject& obj, int layer) {
    auto& canvas = obj.AddComponent<engine::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = layer;
}

inline void PlaceOnCanvas(engine::RectTransform& rect, engine::Vec2 centre, engine::Vec2 size) {
    rect.PlaceAt({0.5f, 0.5f}, size, centre - kCanvasSize * 0.5f);
}

// As PlaceOnCanvas, measured from the top edge of the canvas (the top bar).
inline void PlaceFromTop(engine::RectTransform& rect, engine::Vec2 centre, engine::Vec2 size) {
    rect.PlaceAt({0.5f, 0.5f}, size, centre - engine::Vec2{kCanvasSize.x / 2, kCanvasSize.y});
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
}

// As PlaceOnCanvas, measured from the bottom edge of the canvas (the band of tools).
inline void PlaceFromBottom(engine::RectTransform& rect, engine::Vec2 centre, engine::Vec2 size) {
    rect.PlaceAt({0.5f, 0.5f}, size, centre - engine::Vec2{kCanvasSize.x / 2, 0});
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
}

// Centred in the parent with an offset from the parent's centre.
inline void PlaceCentred(engine::RectTransform& rect, engine::Vec2 offset, engine::Vec2 size) {
    rect.PlaceAt({0.5f, 0.5f}, size, offset);
}

}  // namespace Velmora::Tessaly::layout
