// The hub of the game scene's interface: score lines, the boxes behind the piece on offer and
// the game-over panel.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

// Sits on the scene object "Canvas"; other components find it there or through instance.
class UIManager final : public engine::Component {
  public:
    // The scene's interface; published when the scene is loaded.
    static engine::Ref<UIManager> instance;

    // The running score line.
    engine::Ref<engine::Text> scoreText;
    // The best-score line.
    engine::Ref<engine::Text> TopScoreText;
    // The single box behind a single piece on offer.
    engine::Ref<engine::Image> centerBox;
    // The holder of the pair of boxes behind a two-cell piece on offer.
    engine::Ref<engine::GameObject> boxHolder;

    // Publishes instance.
    void Awake() override;

    // The running score line shows score with the device's group separators and no decimals.
    void SetScore(int score);
    // One box behind a single piece on offer: boxHolder off, centerBox's object on.
    void ShowOneBox();
    // The pair of boxes behind a two-cell piece on offer: boxHolder on, centerBox's object off.
    void ShowTwoBoxes();
    // Turns the pair by -90 degrees on top of its current turn, as the two-cell piece turns.
    void RotateBoxes();
    // Sets the pair's turn back to 0 on all three axes.
    void ResetBoxes();
    // Opens the game-over panel (GameOver::UIShow).
    void ShowGameOverPanel();
};

// score with digits grouped by threes, separated by separator: "1,234,567", "-1,234", "0".
std::string FormatGroupedNumber(long long score, const std::string& separator);

}  // namespace Velmora::Tessaly
