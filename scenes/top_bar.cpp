// The top bar: the best score above the running score.
#include "flow/ui_manager.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/game_scene_parts.h"
#include "scenes/scene_layout.h"

namespace Velmora::Tessaly {

void BuildTopBar(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& bar = e.CreateObject("TopBar", parts.canvas);
    bar.transform().Stretch();

    engine::GameObject& top = e.CreateObject("TopScoreText", &bar);
    layout::PlaceOnCanvas(top.transform(), {540, 1830}, {600, 70});
    auto& topText = top.AddComponent<engine::Text>();
    topText.fontSize = 44;
    topText.color = engine::Color::Hex(0xffe9a8);

    engine::GameObject& score = e.CreateObject("ScoreText", &bar);
    layout::PlaceOnCanvas(score.transform(), {540, 1700}, {800, 140});
    auto& scoreText = score.AddComponent<engine::Text>();
    scoreText.text = "0";
    scoreText.fontSize = 110;
    scoreText.bold = true;

    parts.ui->scoreText = &scoreText;
    parts.ui->TopScoreText = &topText;
}

}  // namespace Velmora::Tessaly
