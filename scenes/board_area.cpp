// The board: "GameBoardPanel" and its 25 tiles, row 0 at the top, column 0 at the left.
#include "board/game_board.h"
#include "board/tile.h"
#include "pieces/drop_preview.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/effect_templates.h"
#include "scenes/game_scene_parts.h"
#include "scenes/scene_layout.h"

namespace Velmora::Tessaly {

void BuildBoardArea(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& panel = e.CreateObject("GameBoardPanel", parts.background);
    layout::PlaceOnCanvas(panel.transform(), layout::kBoardCentre,
                          {layout::kBoardSize, layout::kBoardSize});
    panel.AddComponent<engine::Image>().sprite = "board";
    panel.AddComponent<GameBoard>();
    parts.board = &panel;

    // The tiles are the panel's only direct children, in reading order: the restart walks them.
    EffectTemplates effects = MakeEffectTemplates();
    constexpr int kMiddle = NUM_OF_TILES_PER_LINE / 2;
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r) {
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c) {
            engine::GameObject& obj = e.CreateObject(TileObjectName(r, c), &panel);
            layout::PlaceCentred(
                obj.transform(),
                {(c - kMiddle) * layout::kTilePitch, (kMiddle - r) * layout::kTilePitch},
                {layout::kTileSize, layout::kTileSize});
            obj.AddComponent<engine::Image>().sprite = "tile";
            auto& tile = obj.AddComponent<Tile>();
            tile.row = r;
            tile.column = c;
            tile.mergePoof = effects.puff;
            tile.smallStars = effects.smallStars;
            tile.mediumStars = effects.mediumStars;
            tile.largeStars = effects.largeStars;
            tile.superStars = effects.superStars;
        }
    }

    // Over the board and its pieces, under the piece being dragged (the offer draws later).
    engine::GameObject& preview = e.CreateObject("DropPreview", parts.background);
    preview.transform().Stretch();
    preview.AddComponent<DropPreview>();
    for (int i = 0; i < DropPreview::kMarks; ++i) {
        engine::GameObject& mark = e.CreateObject("PreviewMark", &preview);
        mark.transform().PlaceAt({0.5f, 0.5f}, {layout::kTileSize, layout::kTileSize});
        mark.AddComponent<engine::Image>().raycastTarget = false;
        // A refusal is drawn over the dragged piece, in the effects' layer (see DropPreview).
        auto& layer = mark.AddComponent<engine::Canvas>();
        layer.sortingOrder = layout::kEffectsLayer;
        layer.overrideSorting = false;
        mark.SetActive(false);
    }

    BuildKeyFocus(e, *parts.canvas);
}

}  // namespace Velmora::Tessaly
