// The tools at the bottom of the canvas. The piece on offer sits in the middle of this band and
// the trash on its left; the bomb holder and its count are on the right.
#include "core/sim_tags.h"
#include "pieces/extra_manager.h"
#include "platform/particles.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/game_scene_parts.h"
#include "scenes/piece_templates.h"
#include "scenes/scene_layout.h"

namespace Velmora::Tessaly {

namespace {

void BuildBombTool(engine::Engine& e, engine::GameObject& tools, ExtraManager& extra) {
    engine::GameObject& area = e.CreateObject("BombTool", &tools);
    layout::PlaceOnCanvas(area.transform(), layout::kBombCentre, {220, 220});

    engine::GameObject& bg = e.CreateObject("BombBg", &area);
    layout::PlaceCentred(bg.transform(), {0, 0}, {210, 210});
    auto& bgImage = bg.AddComponent<engine::Image>();
    bgImage.sprite = "box";
    bgImage.raycastTarget = false;

    // Offers a bomb for a video while the stock is empty.
    engine::GameObject& button = e.CreateObject("BombButton", &area);
    layout::PlaceCentred(button.transform(), {0, 0}, {180, 180});
    button.AddComponent<engine::Image>().sprite = "icon_bomb";
    button.AddComponent<engine::Button>();
    button.AddComponent<ControlId>().id = "bomb";

    engine::GameObject& holder = e.CreateObject("BombHolder", &area);
    layout::PlaceCentred(holder.transform(), {0, 0}, {layout::kPieceSize, layout::kPieceSize});

    engine::GameObject& count = e.CreateObject("BombNumTxt", &area);
    layout::PlaceCentred(count.transform(), {70, -95}, {120, 60});
    auto& countText = count.AddComponent<engine::Text>();
    countText.fontSize = 44;
    countText.bold = true;

    engine::GameObject& sparks = e.CreateObject("BombParticles", &area);
    layout::PlaceCentred(sparks.transform(), {0, 0}, {10, 10});
    auto& bombPS = sparks.AddComponent<engine::ParticleSystem>();
    bombPS.count = 24;
    bombPS.startColor = engine::Color::Hex(0xffb347);

    extra.bombNumTxt = &countText;
    extra.bombBtn = &button;
    extra.bombBg = &bg;
    extra.holder = &holder;
    extra.bombPS = &bombPS;
    extra.bombPrefab = PowerupTemplate(PowerupType::Bomb);
}

}  // namespace

void BuildToolsArea(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& tools = e.CreateObject("Tools", parts.canvas);
    tools.transform().Stretch();
    auto& extra = tools.AddComponent<ExtraManager>();
    BuildBombTool(e, tools, extra);
}

}  // namespace Velmora::Tessaly
