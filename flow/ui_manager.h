// The hub of the game scene's interface: score lines, the boxes behind the piece on offer, the
// options menu, leaving or reloading the scene, and the game-over panel.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

// Sits on the scene object "Canvas"; other components find it there or through
// engine::Instance<UIManager>().
class UIManager final : public engine::Component {
  public:
    // The running score line.
    engine::Ref<engine::Text> scoreText;
    // The best-score line.
    engine::Ref<engine::Text> TopScoreText;
    // The single box behind a single piece on offer.
    engine::Ref<engine::Image> centerBox;
    // The holder of the pair of boxes behind a two-cell piece on offer.
    engine::Ref<engine::GameObject> boxHolder;

    // Publishes this component (engine::Instance<UIManager>()) and hears the game:
    // GameEvents::ScoreChanged (SetScore), GameEnded (ShowGameOverPanel), PieceDealt (ShowOneBox,
    // or ShowTwoBoxes then ResetBoxes), PairTurned (RotateBoxes).
    void Awake() override;
    // Shows the best score and "0", closes the settings panel and hides the game-over panel.
    void Start() override;

    // The running score line shows score with the device's group separators and no decimals.
    void SetScore(int score);
    // The best-score line shows the stored "TopScore" in plain digits, or nothing while it is 0.
    void SetTopScore();

    // One box behind a single piece on offer.
    void ShowOneBox();
    // The pair of boxes behind a two-cell piece on offer.
    void ShowTwoBoxes();
    // Turns the pair by -90 degrees more, as the two-cell piece turns.
    void RotateBoxes();
    // Brings the pair back to no turn at once.
    void ResetBoxes();

    // Plays "MenuButton" and opens the settings panel.
    void ShowInGameOptionsMenu();
    // Plays "BackButton" and closes the settings panel.
    void HideInGameOptionsMenu();
    // Plays "BackButton", sets the score to 0 and leaves for "MainMenu" after this frame.
    void BackToMainMenu();
    // Plays "MenuButton", sets the score to 0, asks for "GameScene" again after this frame and
    // counts towards the rate prompt (on this scene's prompt, which is still there).
    void Reload();

    // Opens the game-over panel (GameOver::UIShow).
    void ShowGameOverPanel();
    // Closes the game-over panel (GameOver::UIHide).
    void HideGameOverPanel();
};

// score with digits grouped by threes, separated by separator: "1,234,567", "-1,234", "0".
std::string FormatGroupedNumber(long long score, const std::string& separator);

}  // namespace Velmora::Tessaly
