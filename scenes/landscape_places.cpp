// Where the game screen's parts go when the window is wider than tall: the board in the square on
// the left, vertically centred; the top bar, the tools and the piece on offer in the column on
// its right, with the same distances from its top and bottom edges as in the portrait column, and
// drawn a little closer together to fit its 840 units; the hint's bubble between them, wider for
// the room; the pop-up panels across both, scaled to the canvas's height.
#include <string>

#include "core/sim_tags.h"
#include "platform/log.h"
#include "scenes/game_scene_parts.h"
#include "scenes/landscape_layout.h"
#include "scenes/scene_layout.h"

namespace Velmora::Tessaly {

namespace {

using Place = LandscapeLayout::Place;
constexpr float kColumnMin = LandscapeLayout::kColumnLeft / LandscapeLayout::kCanvasSize.x;
constexpr float kColumnMiddle = (LandscapeLayout::kColumnLeft + LandscapeLayout::kCanvasSize.x) /
                                2 / LandscapeLayout::kCanvasSize.x;
constexpr float kBoardMiddle = LandscapeLayout::kColumnLeft / 2 / LandscapeLayout::kCanvasSize.x;
// The tools this far from the column's middle, the options and the power-up tile beside the score
// a little further (the column is 840 wide; the portrait column has them at 380 and 440 of its
// 1080).
constexpr float kSideX = 296;
constexpr float kTopSideX = 330;
constexpr float kScoreWidth = 460;

// A group stretched over the canvas becomes stretched over the column.
Place Column() {
    return {{kColumnMin, 0}, {1, 1}, {0, 0}, {0, 0}};
}

// Kept to the column's top (yAnchor 1) or bottom (0) edge, at this offset from its middle.
Place InColumn(float yAnchor, engine::Vec2 offset, engine::Vec2 size) {
    return {{kColumnMiddle, yAnchor}, {kColumnMiddle, yAnchor}, offset, size};
}

// Centred in the parent at this offset (a child of a group that moves as a whole).
Place Centred(float xAnchor, float yAnchor, engine::Vec2 offset, engine::Vec2 size) {
    return {{xAnchor, yAnchor}, {xAnchor, yAnchor}, offset, size};
}

}  // namespace

void BuildLandscapeLayout(GameSceneParts& parts) {
    engine::GameObject& canvas = *parts.canvas;
    auto& layout = canvas.AddComponent<LandscapeLayout>();
    layout.scaler = canvas.GetComponent<engine::CanvasScaler>();
    auto add = [&](engine::GameObject* parent, const char* name, const Place& place) {
        engine::GameObject* obj = parent ? parent->FindChild(name) : nullptr;
        if (!obj) {
            engine::Log::Error(std::string("Game scene: no ") + name + " to lay out side by side");
            return static_cast<engine::GameObject*>(nullptr);
        }
        layout.Add(obj->transform(), place);
        return obj;
    };

    add(parts.background, "GameBoardPanel",
        Centred(kBoardMiddle, 0.5f, {0, 0}, {layout::kBoardSize, layout::kBoardSize}));

    const float kTopRow = layout::kOptionsCentre.y - layout::kCanvasSize.y;
    if (engine::GameObject* bar = add(&canvas, "TopBar", Column()))
        add(bar, "ScoreText",
            Centred(0.5f, 1, {0, layout::kScoreCentre.y - layout::kCanvasSize.y},
                    {kScoreWidth, 150}));
    add(&canvas, "OptionsButton",
        InColumn(1, {-kTopSideX, kTopRow}, {layout::kOptionsSize, layout::kOptionsSize}));
    add(&canvas, "PowerupArea",
        InColumn(1, {kTopSideX, kTopRow}, {layout::kTileSize + 60, layout::kTileSize + 60}));

    const float kBandY = layout::kOfferCentre.y;
    if (engine::GameObject* tools = add(&canvas, "Tools", Column())) {
        add(tools, "TrashTool", Centred(0.5f, 0, {-kSideX, kBandY}, {220, 220}));
        add(tools, "BombTool", Centred(0.5f, 0, {kSideX, kBandY}, {220, 220}));
    }
    add(&canvas, "OfferArea",
        InColumn(0, {0, kBandY}, {2 * layout::kTileSize, 2 * layout::kTileSize}));
    if (engine::GameObject* undo = canvas.FindChild("UndoButton")) {
        const engine::RectTransform& rect = undo->transform();
        layout.Add(undo->transform(), InColumn(0, rect.anchoredPosition, rect.sizeDelta));
    }
    // Between the tools (a pair standing on end reaches 490) and the top bar (down to 740 on
    // the lowest canvas): wider and taller than in the portrait column, so that a hint of any
    // language reads in fewer lines.
    if (engine::GameObject* hints = add(&canvas, "Hints", Column()))
        if (engine::GameObject* bubble =
                add(hints, "HintBubble", Centred(0.5f, 0, {0, 620}, {800, 240})))
            add(bubble, "HintText", Centred(0.5f, 0.5f, {0, 0}, {740, 220}));

    for (const auto& child : canvas.children())
        if (child->GetComponent<PanelId>())
            layout.AddPanel(child->transform());
}

}  // namespace Velmora::Tessaly
