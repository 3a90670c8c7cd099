// The game scene: the canvas and its areas, plus the objects that outlive it.
#include "flow/game_keeper.h"
#include "flow/ui_manager.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/flow_areas.h"
#include "scenes/game_scene_parts.h"
#include "scenes/scene_layout.h"
#include "scenes/services_area.h"

namespace Velmora::Tessaly {

GameSceneParts BuildCanvas(engine::Engine& e) {
    GameSceneParts parts;
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = layout::kCanvasSize;
    parts.canvas = &canvas;
    parts.ui = &canvas.AddComponent<UIManager>();

    engine::GameObject& background = e.CreateObject("BackgroundPanel", &canvas);
    background.transform().Stretch();
    background.AddComponent<engine::Image>().sprite = "background";
    parts.background = &background;
    return parts;
}

void BuildGameScene(engine::Engine& e) {
    GameSceneParts parts = BuildCanvas(e);
    BuildBoardArea(e, parts);
    BuildTopBar(e, parts);
    BuildScoreCaptions(e, parts);
    BuildOptionsButton(e, parts);
    BuildToolsArea(e, parts);
    // After the board and the tools, so a piece on offer or a power-up draws above them.
    BuildOfferArea(e, parts);
    BuildPowerupArea(e, parts);
    engine::GameObject& undo = BuildUndoControl(e, parts);
    BuildGameOverPanel(e, parts);
    BuildGameOverControls(e, parts);
    BuildSettingsPanel(e, parts);
    BuildLanguagePanel(e, *parts.canvas);
    BuildRatePanel(e, parts);
    BuildServices(e, parts);
    BuildSurvivors(e);
    // Last, so that it resumes a saved game once every other part has started.
    e.CreateObject("GameKeeper").AddComponent<GameKeeper>().undoControl = &undo;
}

}  // namespace Velmora::Tessaly
