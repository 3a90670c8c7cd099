// The game scene: the canvas and its areas, plus the objects that outlive it.
#include "core/game_session.h"
#include "core/theme_choice.h"
#include "flow/game_keeper.h"
#include "flow/move_feedback.h"
#include "flow/move_narrator.h"
#include "flow/ui_manager.h"
#include "pieces/keyboard_play.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/flow_areas.h"
#include "scenes/game_scene_parts.h"
#include "scenes/piece_templates.h"
#include "scenes/scene_layout.h"
#include "scenes/services_area.h"

namespace Velmora::Tessaly {

void BuildBackdrop(engine::Engine& e) {
    // Both scenes start on it: the look the player chose (or the system prefers) from the first
    // frame.
    ApplyTheme();
    engine::GameObject& backdrop = e.CreateObject("Backdrop");
    backdrop.AddComponent<engine::Canvas>();
    backdrop.AddComponent<engine::CanvasScaler>().referenceResolution = layout::kCanvasSize;
    engine::GameObject& picture = e.CreateObject("BackdropPicture", &backdrop);
    picture.transform().Stretch();
    auto& image = picture.AddComponent<engine::Image>();
    image.sprite = "background";
    image.raycastTarget = false;
}

void BuildKeyFocus(engine::Engine& e, engine::GameObject& canvas) {
    // Unseen until a key moves the focus.
    engine::GameObject& focus = e.CreateObject("KeyFocus", &canvas);
    focus.transform().PlaceAt({0.5f, 0.5f}, {layout::kTileSize + 24, layout::kTileSize + 24});
    layout::DrawInLayer(focus, layout::kPanelsLayer + 1);
    auto& mark = focus.AddComponent<engine::Image>();
    mark.sprite = "focus";
    mark.raycastTarget = false;
    mark.SetEnabled(false);
    focus.AddComponent<KeyboardPlay>();
}

GameSceneParts BuildCanvas(engine::Engine& e) {
    GameSceneParts parts;
    BuildBackdrop(e);
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = layout::kCanvasSize;
    // A window wider than the game shows it as a centred portrait column over the backdrop.
    scaler.keepReferenceShape = true;
    // The whole game stays on the screen whatever the window's shape becomes: the weight chosen
    // at start (by height on a wide window) would cut a window's sides off once it is resized
    // tall, and the side-by-side arrangement must fit both its width and its height.
    scaler.fitWhole = true;
    parts.canvas = &canvas;
    parts.ui = &canvas.AddComponent<UIManager>();
    // The game in progress: its score, dealt cells and dragged object start afresh with the scene.
    canvas.AddComponent<GameSession>();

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
    BuildHintBubble(e, parts);
    BuildGameOverPanel(e, parts);
    BuildGameOverControls(e, parts);
    BuildGameOverRecord(e, parts);
    BuildSettingsPanel(e, parts);
    BuildStatsPanel(e, parts);
    BuildAccessPanel(e, parts);
    BuildLanguagePanel(e, *parts.canvas);
    BuildRulesPanel(e, *parts.canvas);
    BuildRatePanel(e, parts);
    BuildServices(e, parts);
    BuildLandscapeLayout(parts);
    BuildSurvivors(e);
    // What each move did, in words: the page's live region and the desktop's spoken moves.
    engine::GameObject& narrator = e.CreateObject("MoveNarrator");
    narrator.AddComponent<MoveNarrator>();
    narrator.AddComponent<MoveFeedback>();
    // Last, so that it resumes a saved game once every other part has started.
    auto& keeper = e.CreateObject("GameKeeper").AddComponent<GameKeeper>();
    keeper.undoControl = &undo;
    keeper.powerupTemplate = PowerupTemplate;
}

}  // namespace Velmora::Tessaly
