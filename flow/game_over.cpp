#include "flow/game_over.h"

namespace Velmora::Tessaly {

engine::Ref<GameOver> GameOver::instance;

void GameOver::Awake() {
    instance = this;
}

void GameOver::UIShow() {
    if (GameOverUI)
        GameOverUI->SetActive(true);
    gameIsOver = true;
}

}  // namespace Velmora::Tessaly
