// A small scene of every kind of widget, for developing and testing the desktop backend on its
// own: a board of tiles with pieces, texts in Latin and CJK, a meter, a button and sparks.
#pragma once

#include <string>

#include "platform/math.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

// Where the demo scene puts things, in screen pixels of a 540 x 960 screen (lower left origin).
struct DemoLayout {
    static constexpr Color kTileColor = Color::Hex(0x3b4a6b);
    static constexpr Color kPieceColor = Color::Hex(0xff6b6b);
    // Canvas units of the 1080 x 1920 reference canvas.
    static constexpr float kTile = 180, kGap = 16;
    // The centre of the tile at row (0 = top) and column, in canvas units from the lower left.
    static Vec2 TileCentre(int row, int column);
};

// Registers the scene under name. Tiles are plain rectangles (no picture) in kTileColor; the
// piece at row 2, column 2 is a plain rectangle in kPieceColor; other pieces use the art.
void RegisterDemoScene(Engine& engine, const std::string& name = "DemoScene");

}  // namespace engine::sdl
