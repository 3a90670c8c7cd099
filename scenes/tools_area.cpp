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
    button.AddComponent<engine::Button>().AddListener([&extra] { extra.NewBomb(); });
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

engine::GameObject& Icon(engine::Engine& e, const char* name, engine::GameObject& parent,
                         const char* sprite) {
    engine::GameObject& obj = e.CreateObject(name, &parent);
    layout::PlaceCentred(obj.transform(), {0, 0}, {120, 120});
    auto& image = obj.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.raycastTarget = false;
    return obj;
}

engine::GameObject& Label(engine::Engine& e, const char* name, engine::GameObject& parent,
                          const char* text) {
    engine::GameObject& obj = e.CreateObject(name, &parent);
    layout::PlaceCentred(obj.transform(), {0, -175}, {240, 56});
    auto& label = obj.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = 40;
    return obj;
}

// The trash: a control that throws the piece on offer away (or, when full, asks for the video),
// its meter below it and the label that says which of the two a tap does.
void BuildTrashTool(engine::Engine& e, engine::GameObject& tools, ExtraManager& extra) {
    engine::GameObject& area = e.CreateObject("TrashTool", &tools);
    layout::PlaceOnCanvas(area.transform(), layout::kTrashCentre, {220, 220});

    engine::GameObject& button = e.CreateObject("TrashButton", &area);
    layout::PlaceCentred(button.transform(), {0, 20}, {180, 180});
    button.AddComponent<engine::Image>().sprite = "box";
    button.AddComponent<engine::Button>().AddListener([&extra] { extra.TrashClear(); });
    button.AddComponent<ControlId>().id = "trash";
    engine::GameObject& trashIcon = Icon(e, "TrashImg", button, "icon_trash");
    engine::GameObject& videoIcon = Icon(e, "TrashVideoImg", button, "icon_video");

    engine::GameObject& meter = e.CreateObject("TrashMeter", &area);
    layout::PlaceCentred(meter.transform(), {0, -100}, {180, 22});
    auto& meterBack = meter.AddComponent<engine::Image>();
    meterBack.color = engine::Color::Hex(0x3a3550);
    meterBack.cornerRadius = 11;
    meterBack.raycastTarget = false;
    auto& slider = meter.AddComponent<engine::Slider>();
    engine::GameObject& fill = e.CreateObject("Fill", &meter);
    fill.transform().Stretch();
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = engine::Color::Hex(0xf2a541);
    fillImage.cornerRadius = 11;
    fillImage.raycastTarget = false;
    slider.fillRect = &fill.transform();

    engine::GameObject& sparks = e.CreateObject("TrashParticles", &area);
    layout::PlaceCentred(sparks.transform(), {0, 20}, {10, 10});
    auto& tilePS = sparks.AddComponent<engine::ParticleSystem>();
    tilePS.count = 20;
    tilePS.startColor = engine::Color::Hex(0xc9c1ff);

    extra.trash = &slider;
    extra.trashImg = &trashIcon;
    extra.trashvideoImg = &videoIcon;
    extra.deleteTxt = &Label(e, "DeleteTxt", area, "Delete");
    extra.clearTxt = &Label(e, "ClearTxt", area, "Clear");
    extra.tilePS = &tilePS;
}

}  // namespace

void BuildToolsArea(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& tools = e.CreateObject("Tools", parts.canvas);
    tools.transform().Stretch();
    auto& extra = tools.AddComponent<ExtraManager>();
    BuildTrashTool(e, tools, extra);
    BuildBombTool(e, tools, extra);
    parts.extra = &extra;
}

}  // namespace Velmora::Tessaly
