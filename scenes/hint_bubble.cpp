// The first-game hints' bubble, in the free band between the board and the tools, where it
// covers no control; it takes no taps. The tools' pulse keeper sits beside it.
#include "core/sim_tags.h"
#include "flow/hints.h"
#include "flow/text_keys.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

void BuildHintBubble(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& root = e.CreateObject("Hints", parts.canvas);
    root.transform().Stretch();
    layout::DrawInLayer(root, layout::kEffectsLayer);
    auto& hints = root.AddComponent<Hints>();
    root.AddComponent<ToolPulse>();

    engine::GameObject& bubble = e.CreateObject("HintBubble", &root);
    layout::PlaceOnCanvas(bubble.transform(), {540, 555}, {1000, 124});
    auto& image = bubble.AddComponent<engine::Image>();
    image.sprite = "panel";
    image.raycastTarget = false;
    // For the simulator: a tap there dismisses the hint and reaches what lies beneath.
    bubble.AddComponent<ControlId>().id = "hint-dismiss";
    // Bound to the hint's text key when one shows, so it follows a change of language.
    engine::Text& text =
        ui::Label(e, bubble, "HintText", TextKeys::HintDrag, {0, 0}, {940, 108}, 40);
    text.raycastTarget = false;
    text.color = ui::kInk;
    hints.bubble = &bubble;
    hints.text = &text;
}

}  // namespace Velmora::Tessaly
