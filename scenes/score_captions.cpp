// The captions of the score lines: "Best" above the best score, "Score" under the running score.
#include "flow/text_keys.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

void BuildScoreCaptions(engine::Engine& e, GameSceneParts& parts) {
    engine::Text& best =
        ui::Label(e, *parts.canvas, "TxtBestCaption", TextKeys::TxtBest, {0, 0}, {400, 50}, 32);
    layout::PlaceOnCanvas(best.transform(), {540, 1885}, {400, 50});
    best.color = engine::Color::Hex(0xffe9a8);
    engine::Text& score =
        ui::Label(e, *parts.canvas, "TxtScoreCaption", TextKeys::TxtScore, {0, 0}, {400, 50}, 36);
    layout::PlaceOnCanvas(score.transform(), {540, 1610}, {400, 50});
    score.color = {1, 1, 1, 0.85f};
}

}  // namespace Velmora::Tessaly
