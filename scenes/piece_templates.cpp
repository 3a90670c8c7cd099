/*
 * Turns each kind of movable piece, and the glow, into a prefab whose builder function creates the
 * objects, adds their components and returns the root. One helper fits out a single cell, so the
 * lone piece and both halves of the two-cell piece get the same picture, hit-test switch and drag
 * handler. The two-cell builder then shifts its cells apart and adds a grip to each. Nothing is
 * created when a template is asked for, only when its builder runs.
 */
#include "scenes/piece_templates.h"

#include <string>

#include "pieces/drag_handler.h"
#include "pieces/game_piece.h"
#include "pieces/powerup.h"
#include "pieces/two_piece.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/scene_layout.h"

namespace Velmora::Tessaly {

namespace {

// The parts every single piece has, on obj.
GamePiece& MakePieceParts(engine::GameObject& obj) {
    // The cell goes to its parent's middle; a caller that wants it elsewhere moves it afterwards.
    obj.transform().PlaceAt({0.5f, 0.5f}, {layout::kPieceSize, layout::kPieceSize});
    auto& image = obj.AddComponent<engine::Image>();
    auto& piece = obj.AddComponent<GamePiece>();
    piece.gamePieceImage = &image;
    // Index 0 holds "piece1", so a picture's number is one more than its place in the array.
    for (int i = 0; i < kPieceLevels; ++i)
        piece.sprites[static_cast<size_t>(i)] = "piece" + std::to_string(i + 1);
    image.sprite = piece.sprites[0];
    obj.AddComponent<engine::HitTestSwitch>();
    obj.AddComponent<DragHandler>();
    return piece;
}

// An unseen grip the size of a tile on a cell of a two-cell piece: the cells are smaller than
// their half of the holder, and a press in the gap between them grabs the nearer one (the press
// reaches the cell's own drag handler).
void AddGrip(engine::Engine& e, engine::GameObject& cell) {
    engine::GameObject& grip = e.CreateObject("Grip", &cell);
    grip.transform().PlaceAt({0.5f, 0.5f}, {layout::kTileSize, layout::kTileSize});
    // Alpha 0 keeps the grip unseen, but it stays a raycast target, unlike the glow, because it is
    // there to be pressed.
    grip.AddComponent<engine::Image>().color = {1, 1, 1, 0};
}

}  // namespace

engine::Prefab SinglePieceTemplate() {
    return engine::Prefab("GamePiece", [](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& obj = e.CreateObject("GamePiece");
        MakePieceParts(obj);
        return obj;
    });
}

engine::Prefab TwoPieceTemplate() {
    return engine::Prefab("TwoPiece", [](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& holder = e.CreateObject("TwoPiece");
        holder.transform().PlaceAt({0.5f, 0.5f}, {2 * layout::kTileSize, layout::kTileSize});
        auto& two = holder.AddComponent<TwoPiece>();
        holder.AddComponent<engine::HitTestSwitch>();
        engine::GameObject& left = e.CreateObject("piece1", &holder);
        MakePieceParts(left);
        // The holder is two tiles wide, so half a tile either side of its middle is the centre of
        // each half. The tile-sized grips then span from minus one tile to 0 and from 0 to one
        // tile, covering the holder without overlapping.
        left.transform().anchoredPosition = {-layout::kTileSize / 2, 0};
        engine::GameObject& right = e.CreateObject("piece2", &holder);
        MakePieceParts(right);
        right.transform().anchoredPosition = {layout::kTileSize / 2, 0};
        AddGrip(e, left);
        AddGrip(e, right);
        two.piece1 = &left;
        two.piece2 = &right;
        return holder;
    });
}

engine::Prefab PowerupTemplate(PowerupType type) {
    std::string name = "Powerup" + std::string(PowerupTypeName(type));
    // Type and name are captured by value, since the builder runs after this function has
    // returned.
    return engine::Prefab(name, [type, name](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& obj = e.CreateObject(name);
        obj.tag = "Powerup";
        obj.transform().PlaceAt({0.5f, 0.5f}, {layout::kPieceSize, layout::kPieceSize});
        auto& image = obj.AddComponent<engine::Image>();
        image.sprite = "powerup_" + std::string(PowerupTypeName(type));
        auto& powerup = obj.AddComponent<Powerup>();
        powerup.powerupType = type;
        obj.AddComponent<engine::HitTestSwitch>();
        obj.AddComponent<DragHandler>();
        return obj;
    });
}

engine::Prefab GlowTemplate() {
    return engine::Prefab("Glow", [](engine::Engine& e) -> engine::GameObject& {
        engine::GameObject& obj = e.CreateObject("Glow");
        obj.transform().PlaceAt({0.5f, 0.5f}, {layout::kTileSize + 60, layout::kTileSize + 60});
        auto& image = obj.AddComponent<engine::Image>();
        image.sprite = "glow";
        // The glow reaches 30 units past the tile on each side, so as a raycast target it could
        // take presses meant for what lies under it.
        image.raycastTarget = false;
        // Invisible until the deal fades it in.
        image.canvasAlpha = 0;
        return obj;
    });
}

}  // namespace Velmora::Tessaly
