// The tools at the bottom of the canvas. The piece on offer sits in the middle of this band and
// the trash on its left; the bomb holder and its count are on the right. All three sit in boxes
// of one size on one line, with their captions below.
#include "core/sim_tags.h"
#include "flow/hints.h"
#include "flow/text_keys.h"
#include "pieces/extra_manager.h"
#include "platform/instance.h"
#include "platform/particles.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/game_scene_parts.h"
#include "scenes/piece_templates.h"
#include "scenes/presentation.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

namespace {

// A tool's box: the same glass box as the piece on offer's, one size for all three.
engine::Image& ToolBox(engine::GameObject& obj) {
    layout::PlaceCentred(obj.transform(), {0, 0}, {layout::kToolBoxSize, layout::kToolBoxSize});
    auto& image = obj.AddComponent<engine::Image>();
    image.sprite = "box";
    return image;
}

engine::GameObject& Icon(engine::Engine& e, const char* name, engine::GameObject& parent,
                         const char* sprite, engine::Vec2 offset, float side) {
    engine::GameObject& obj = e.CreateObject(name, &parent);
    layout::PlaceCentred(obj.transform(), offset, {side, side});
    auto& image = obj.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.raycastTarget = false;
    return obj;
}

// The caption under a tool, in the language of the texts.
engine::GameObject& Caption(engine::Engine& e, const char* name, engine::GameObject& parent,
                            std::string_view key) {
    engine::Text& label =
        ui::Label(e, parent, name, key, {0, layout::kToolCaptionY}, {250, 60}, 38);
    label.color = {1, 1, 1, 0.85f};
    label.wrap = false;
    return label.gameObject();
}

// A round badge on the upper right corner of a tool's box.
engine::GameObject& Badge(engine::Engine& e, const char* name, engine::GameObject& parent,
                          engine::Color colour) {
    engine::GameObject& obj = e.CreateObject(name, &parent);
    constexpr float kCorner = layout::kToolBoxSize / 2 - 14;
    layout::PlaceCentred(obj.transform(), {kCorner, kCorner}, {76, 76});
    auto& disc = obj.AddComponent<engine::Image>();
    disc.color = colour;
    disc.cornerRadius = 38;
    disc.raycastTarget = false;
    return obj;
}

// Dark enough for its white count (4.5:1).
constexpr engine::Color kBadgeColour = engine::Color::Hex(0xc2410c);

void BuildBombTool(engine::Engine& e, engine::GameObject& tools, ExtraManager& extra) {
    engine::GameObject& area = e.CreateObject("BombTool", &tools);
    layout::PlaceFromBottom(area.transform(), layout::kBombCentre, {220, 220});

    // The box behind the bombs in stock.
    engine::GameObject& bg = e.CreateObject("BombBg", &area);
    ToolBox(bg).raycastTarget = false;

    // Offers a bomb for a video while the stock is empty: the bomb in its box, and the video's
    // badge on the corner.
    engine::GameObject& button = e.CreateObject("BombButton", &area);
    ToolBox(button);
    auto& bombButton = button.AddComponent<engine::Button>();
    bombButton.AddListener([&extra] { extra.NewBomb(); });
    // Faded, the offer does nothing (the video comes only while the trash is empty): a tap on it
    // says so, since a new player cannot work it out.
    bombButton.AddListener([&extra] {
        if (extra.trashNum != 0 && extra.bombNum == 0)
            if (Hints* hints = engine::Instance<Hints>())
                hints->Explain(TextKeys::HintBombDim);
    });
    button.AddComponent<ControlId>().id = "bomb";
    // Faded: the bomb is not the player's until the video has been watched.
    engine::Image& bomb =
        *Icon(e, "BombOfferImg", button, "powerup_Bomb", {0, 0}, 150).GetComponent<engine::Image>();
    bomb.color = {1, 1, 1, 0.6f};
    engine::GameObject& video = Badge(e, "BombVideoBadge", button, kBadgeColour);
    engine::GameObject& videoIcon = Icon(e, "BombVideoImg", video, "icon_video", {0, 0}, 54);
    // The video is offered only while the trash is empty: the offer fades otherwise.
    auto& fade = button.AddComponent<FadeWhile>();
    fade.dimmed = [&extra] { return extra.trashNum != 0; };
    fade.graphics = {button.GetComponent<engine::Image>(), &bomb,
                     video.GetComponent<engine::Image>(), videoIcon.GetComponent<engine::Image>()};

    engine::GameObject& holder = e.CreateObject("BombHolder", &area);
    layout::PlaceCentred(holder.transform(), {0, 0}, {layout::kPieceSize, layout::kPieceSize});

    // The stock on the box's corner: a badge with the count over it.
    engine::GameObject& count = Badge(e, "BombNumTxt", area, kBadgeColour);
    count.transform().sizeDelta = {96, 76};
    auto& countText = count.AddComponent<engine::Text>();
    countText.fontSize = 38;
    countText.bold = true;

    Caption(e, "BombTxt", area, TextKeys::TxtBomb);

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

// The trash: a control that throws the piece on offer away (or, when full, asks for the video),
// its meter inside the box, and the caption that says which of the two a tap does.
void BuildTrashTool(engine::Engine& e, engine::GameObject& tools, ExtraManager& extra) {
    engine::GameObject& area = e.CreateObject("TrashTool", &tools);
    layout::PlaceFromBottom(area.transform(), layout::kTrashCentre, {220, 220});

    engine::GameObject& button = e.CreateObject("TrashButton", &area);
    ToolBox(button);
    button.AddComponent<engine::Button>().AddListener([&extra] { extra.TrashClear(); });
    button.AddComponent<ControlId>().id = "trash";
    engine::GameObject& trashIcon = Icon(e, "TrashImg", button, "icon_trash", {0, 16}, 110);
    engine::GameObject& videoIcon = Icon(e, "TrashVideoImg", button, "icon_video", {0, 16}, 110);

    engine::GameObject& meter = e.CreateObject("TrashMeter", &area);
    layout::PlaceCentred(meter.transform(), {0, -54}, {116, 18});
    auto& meterBack = meter.AddComponent<engine::Image>();
    meterBack.color = {0.03f, 0.02f, 0.15f, 0.45f};
    meterBack.cornerRadius = 9;
    meterBack.raycastTarget = false;
    auto& slider = meter.AddComponent<engine::Slider>();
    engine::GameObject& fill = e.CreateObject("Fill", &meter);
    fill.transform().Stretch();
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = engine::Color::Hex(0xffb347);
    fillImage.cornerRadius = 9;
    fillImage.raycastTarget = false;
    slider.fillRect = &fill.transform();

    engine::GameObject& sparks = e.CreateObject("TrashParticles", &area);
    layout::PlaceCentred(sparks.transform(), {0, 16}, {10, 10});
    auto& tilePS = sparks.AddComponent<engine::ParticleSystem>();
    tilePS.count = 20;
    tilePS.startColor = engine::Color::Hex(0xc9c1ff);

    extra.trash = &slider;
    extra.trashImg = &trashIcon;
    extra.trashvideoImg = &videoIcon;
    extra.deleteTxt = &Caption(e, "DeleteTxt", area, TextKeys::TxtDelete);
    extra.clearTxt = &Caption(e, "ClearTxt", area, TextKeys::TxtClear);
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
