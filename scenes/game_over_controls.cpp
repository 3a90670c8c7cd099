// What the game-over panel needs besides its score line: the darkening backdrop and the window
// motion, the title and caption, and the restart control.
#include "flow/game_over.h"
#include "flow/text_keys.h"
#include "flow/window_anime_manager.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

void BuildGameOverControls(engine::Engine& e, GameSceneParts& parts) {
    engine::GameObject* root = parts.canvas->FindChild("GameOverPanel");
    engine::GameObject* window = root ? root->FindChild("GameOverWindow") : nullptr;
    GameOver* gameOver = root ? root->GetComponent<GameOver>() : nullptr;
    if (!window || !gameOver) {
        engine::Log::Error("Game scene: the game-over panel is missing its window");
        return;
    }
    // Under the window, over the board: it darkens the game and keeps taps off it.
    engine::GameObject& backdrop = e.CreateObject("GameOverBackdrop", root);
    backdrop.transform().Stretch();
    backdrop.SetSiblingIndex(0);
    auto& shade = backdrop.AddComponent<engine::Image>();
    shade.color = {0, 0, 0, 0};

    auto& anime = root->AddComponent<WindowAnimeManager>();
    anime.MainUI = root;
    anime.MainUIBG = &shade;
    anime.WindowUI = window;

    ui::Label(e, *window, "GameOverTitle", TextKeys::TxtGameOver, {0, 390}, {760, 110}, 80).bold =
        true;
    ui::Label(e, *window, "GameOverCaption", TextKeys::TxtScore, {0, 285}, {600, 60}, 44).color =
        ui::kInkSoft;
    ui::TextButton(e, *window, "GameOverRestart", "restart", TextKeys::BtnRestart, {0, -300},
                   {640, 140}, ui::Call(*gameOver, &GameOver::Restart), ui::Style::Go);
}

}  // namespace Velmora::Tessaly
