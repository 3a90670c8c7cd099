// The undo control: a box with a curved arrow back, under the piece on offer, labelled below.
#include "flow/game_keeper.h"
#include "flow/text_keys.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/game_scene_parts.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

namespace {
constexpr engine::Vec2 kUndoCentre{470, 68};  // the arrow and its label centred together
constexpr float kUndoSize = 110;
}  // namespace

engine::GameObject& BuildUndoControl(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& button = ui::IconButton(
        e, *parts.canvas, "UndoButton", "undo", "box", {0, 0}, {kUndoSize, kUndoSize}, [] {
            if (GameKeeper* keeper = engine::Instance<GameKeeper>())
                keeper->Undo();
        });
    layout::PlaceFromBottom(button.transform(), kUndoCentre, {kUndoSize, kUndoSize});
    engine::GameObject& arrow = e.CreateObject("UndoArrow", &button);
    layout::PlaceCentred(arrow.transform(), {0, 0}, {80, 80});
    auto& image = arrow.AddComponent<engine::Image>();
    image.sprite = "icon_undo";
    image.raycastTarget = false;
    // Light on the backdrop as the tools' captions are; one line, from the box's edge, that
    // shrinks rather than breaks a long word ("Отменить").
    engine::Text& label =
        ui::Label(e, button, "UndoLabel", TextKeys::TxtUndo, {205, 0}, {300, 60}, 38);
    label.alignment = engine::TextAlign::Left;
    label.color = {1, 1, 1, 0.85f};
    label.wrap = false;
    return button;
}

}  // namespace Velmora::Tessaly
