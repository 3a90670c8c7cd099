// The game-over panel: opened once the merging has come to rest on a full board.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

// Sits on the game-over panel's root object.
class GameOver final : public engine::Component {
  public:
    // The game scene's panel; published when the scene is loaded.
    static engine::Ref<GameOver> instance;

    // The panel's score line.
    engine::Ref<engine::Text> playerScore;
    // The panel's root object.
    engine::Ref<engine::GameObject> GameOverUI;
    // Score of the game that has just ended.
    int score = 0;
    // Game overs counted since the game scene was loaded.
    int Startstimes = 0;
    // True from the moment the panel opens for a finished game.
    bool gameIsOver = false;

    // Publishes instance.
    void Awake() override;

    // Opens the panel and records that the game is over.
    void UIShow();
};

}  // namespace Velmora::Tessaly
