// The game-over panel: its root is hidden until the game ends.
#include "core/sim_tags.h"
#include "flow/game_over.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/game_scene_parts.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

// Builds the hidden end-of-game panel with an empty score text and gives both to GameOver.
// BuildGameOverControls must run afterwards: it finds the root and window by these names and
// expects GameOver on the root, and without them it logs an error and adds nothing.
void BuildGameOverPanel(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject& root = e.CreateObject("GameOverPanel", parts.canvas);
    root.transform().Stretch();
    root.AddComponent<PanelId>().id = "gameover";
    layout::DrawInLayer(root, layout::kPanelsLayer);
    auto& gameOver = root.AddComponent<GameOver>();

    engine::GameObject& window = e.CreateObject("GameOverWindow", &root);
    layout::PlaceOnCanvas(window.transform(), {540, 1000}, {860, 1360});
    window.AddComponent<engine::Image>().sprite = "panel";

    engine::GameObject& score = e.CreateObject("GameOverScore", &window);
    // Spans 105 to 255 above the middle, ending where the caption added later (centre 285, height
    // 60) begins.
    layout::PlaceCentred(score.transform(), {0, 180}, {700, 150});
    auto& scoreText = score.AddComponent<engine::Text>();
    scoreText.fontSize = 110;
    scoreText.bold = true;
    scoreText.color = ui::kPrimary;  // on the light window

    gameOver.GameOverUI = &root;
    gameOver.playerScore = &scoreText;
    root.SetActive(false);
}

}  // namespace Velmora::Tessaly
