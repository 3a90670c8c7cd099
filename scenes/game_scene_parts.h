// The areas of the game scene. Each area builds its objects in its own file; BuildGameScene
// calls them in drawing order (later areas draw on top).
#pragma once

#include "platform/engine.h"

namespace Velmora::Tessaly {

class ExtraManager;
class GeneratePieces;
class UIManager;

// What the areas share while the scene is built.
struct GameSceneParts {
    engine::GameObject* canvas = nullptr;      // "Canvas"
    engine::GameObject* background = nullptr;  // "BackgroundPanel"
    engine::GameObject* board = nullptr;       // "GameBoardPanel"
    UIManager* ui = nullptr;                   // on "Canvas"
    GeneratePieces* generator = nullptr;       // on "Canvas"
    ExtraManager* extra = nullptr;             // on "Tools"
};

// The whole game scene.
void BuildGameScene(engine::Engine& e);

// "Backdrop": a canvas of its own over the whole screen, drawn first, showing the backdrop
// picture beside the game's portrait column on a wide window; it catches no hits.
void BuildBackdrop(engine::Engine& e);
// "KeyFocus" under canvas: the keyboard's focus mark, in a layer above the panels, and
// KeyboardPlay.
void BuildKeyFocus(engine::Engine& e, engine::GameObject& canvas);
// "Canvas" (scaler, interface) and its stretched "BackgroundPanel".
GameSceneParts BuildCanvas(engine::Engine& e);
// "GameBoardPanel" with the board and its 25 tiles, inside "BackgroundPanel".
void BuildBoardArea(engine::Engine& e, GameSceneParts& parts);
// The score lines at the top.
void BuildTopBar(engine::Engine& e, GameSceneParts& parts);
// The tools at the bottom: the trash (left), the bomb holder and its count (right) and
// ExtraManager.
void BuildToolsArea(engine::Engine& e, GameSceneParts& parts);
// The piece on offer: "StartingTile" with the boxes as its two own children, the positions of
// new pieces, and GeneratePieces on "Canvas"; gives the tools the starting tile.
void BuildOfferArea(engine::Engine& e, GameSceneParts& parts);
// "PowerupTile", where a dealt power-up waits.
void BuildPowerupArea(engine::Engine& e, GameSceneParts& parts);
// "Ads": the rewarded videos (RAD).
void BuildAds(engine::Engine& e);
// The game-over panel, hidden at start.
void BuildGameOverPanel(engine::Engine& e, GameSceneParts& parts);
// The undo control, "UndoButton" (simulator control "undo").
engine::GameObject& BuildUndoControl(engine::Engine& e, GameSceneParts& parts);
// LandscapeLayout on "Canvas", with where each part goes when the window is wider than tall; after
// every other part of the canvas is built.
void BuildLandscapeLayout(GameSceneParts& parts);
// The objects that survive scene loads: "SoundManager" and "TakeShot".
void BuildSurvivors(engine::Engine& e);

}  // namespace Velmora::Tessaly
