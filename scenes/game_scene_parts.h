// The areas of the game scene. Each area builds its objects in its own file; BuildGameScene
// calls them in drawing order (later areas draw on top).
#pragma once

#include "platform/engine.h"

namespace Velmora::Tessaly {

class UIManager;

// What the areas share while the scene is built.
struct GameSceneParts {
    engine::GameObject* canvas = nullptr;      // "Canvas"
    engine::GameObject* background = nullptr;  // "BackgroundPanel"
    engine::GameObject* board = nullptr;       // "GameBoardPanel"
    UIManager* ui = nullptr;                   // on "Canvas"
};

// The whole game scene.
void BuildGameScene(engine::Engine& e);

// "Canvas" (scaler, interface) and its stretched "BackgroundPanel".
GameSceneParts BuildCanvas(engine::Engine& e);
// "GameBoardPanel" with the board and its 25 tiles, inside "BackgroundPanel".
void BuildBoardArea(engine::Engine& e, GameSceneParts& parts);
// The score lines at the top.
void BuildTopBar(engine::Engine& e, GameSceneParts& parts);
// The tools at the bottom: the bomb holder and its count (right) and ExtraManager.
void BuildToolsArea(engine::Engine& e, GameSceneParts& parts);
// The game-over panel, hidden at start.
void BuildGameOverPanel(engine::Engine& e, GameSceneParts& parts);
// The objects that survive scene loads: "SoundManager" and "TakeShot".
void BuildSurvivors(engine::Engine& e);

}  // namespace Velmora::Tessaly
