// The piece on offer and the power-up tile. Both areas draw after the board and the tools, so a
// piece dragged from them passes over the board rather than under it.
#include "flow/ui_manager.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "pieces/powerup_dealer.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/game_scene_parts.h"
#include "scenes/piece_templates.h"
#include "scenes/presentation.h"
#include "scenes/scene_layout.h"

namespace Velmora::Tessaly {

namespace {

engine::Image& Box(engine::Engine& e, const char* name, engine::GameObject& parent,
                   engine::Vec2 offset) {
    engine::GameObject& obj = e.CreateObject(name, &parent);
    layout::PlaceCentred(obj.transform(), offset, {layout::kTileSize, layout::kTileSize});
    auto& image = obj.AddComponent<engine::Image>();
    image.sprite = "box";
    image.raycastTarget = false;
    return image;
}

engine::GameObject& Marker(engine::Engine& e, const char* name, engine::GameObject& parent) {
    engine::GameObject& obj = e.CreateObject(name, &parent);
    layout::PlaceCentred(obj.transform(), {0, 0}, {10, 10});
    return obj;
}

}  // namespace

void BuildOfferArea(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& area = e.CreateObject("OfferArea", parts.canvas);
    layout::PlaceFromBottom(area.transform(), layout::kOfferCentre,
                            {2 * layout::kTileSize, 2 * layout::kTileSize});

    // The starting tile's two own children are the boxes behind the piece on offer; the piece
    // on offer is its third child and draws over them.
    engine::GameObject& startingTile = e.CreateObject("StartingTile", &area);
    layout::PlaceCentred(startingTile.transform(), {0, 0},
                         {2 * layout::kTileSize, layout::kTileSize});
    engine::Image& centerBox = Box(e, "CenterBox", startingTile, {0, 0});
    engine::GameObject& boxHolder = e.CreateObject("BoxHolder", &startingTile);
    layout::PlaceCentred(boxHolder.transform(), {0, 0}, {2 * layout::kTileSize, layout::kTileSize});
    Box(e, "LeftBox", boxHolder, {-layout::kTileSize / 2, 0});
    Box(e, "RightBox", boxHolder, {layout::kTileSize / 2, 0});
    boxHolder.SetActive(false);
    parts.ui->centerBox = &centerBox;
    parts.ui->boxHolder = &boxHolder;

    auto& generator = parts.canvas->AddComponent<GeneratePieces>();
    generator.startingTile = &startingTile;
    generator.singlePiecePos = &Marker(e, "SinglePiecePos", area);
    generator.doublePiecePos = &Marker(e, "DoublePiecePos", area);
    generator.gamePiecePrefab = SinglePieceTemplate();
    generator.twoPieceGamePiecePrefab = TwoPieceTemplate();
    generator.powerupPrefab = PowerupTemplate(PowerupType::ClearRowAndColumn);
    // The clearers of a row, a column, or both come every thirty cells, in turn.
    auto& dealer = parts.canvas->AddComponent<PowerupDealer>();
    dealer.kinds = {PowerupTemplate(PowerupType::ClearRow),
                    PowerupTemplate(PowerupType::ClearColumn),
                    PowerupTemplate(PowerupType::ClearRowAndColumn)};
    generator.glowEffectPrefab = GlowTemplate();
    parts.generator = &generator;
    if (parts.extra)
        parts.extra->tileHolder = &startingTile;
}

void BuildPowerupArea(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& area = e.CreateObject("PowerupArea", parts.canvas);
    layout::PlaceFromTop(area.transform(), layout::kPowerupCentre,
                         {layout::kTileSize + 60, layout::kTileSize + 60});
    // The glow of a dealt power-up becomes the area's child, beside the tile.
    engine::GameObject& tile = e.CreateObject("PowerupTile", &area);
    layout::PlaceCentred(tile.transform(), {0, 0}, {layout::kTileSize, layout::kTileSize});
    auto& image = tile.AddComponent<engine::Image>();
    image.sprite = "box";
    image.raycastTarget = false;
    // Drawn only while a power-up waits there: nothing in the corner until then.
    tile.AddComponent<ShowWhileHolding>();
    parts.generator->powerupTile = &tile;
}

}  // namespace Velmora::Tessaly
