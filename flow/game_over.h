// The game-over panel: opened once the merging has come to rest on a full board; stores the best
// score, counts the game over for analytics, and starts a new game in place.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/localization.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

// Sits on the game-over panel's root object, beside the panel's WindowAnimeManager.
class GameOver final : public engine::Component {
  public:
    // The panel's score line.
    engine::Ref<engine::Text> playerScore;
    // The panel's root object.
    engine::Ref<engine::GameObject> GameOverUI;
    // Score of the game that has just ended.
    int score = 0;
    // Game overs counted since the game scene was loaded.
    int Startstimes = 0;
    // True from the moment the panel opens for a finished game until the next restart.
    bool gameIsOver = false;
    // "New best!", shown when the game beat the stored best score, with the best it beat below.
    engine::Ref<engine::GameObject> newBest;
    engine::Ref<engine::LocalizedText> previousBest;
    // One line that says why a waiting bomb or power-up could not save the game: shown when the
    // board filled up while one waited (each needs an empty tile).
    engine::Ref<engine::GameObject> toolsNote;
    // The game's highest level, merges and longest chain.
    engine::Ref<engine::Text> levelValue, mergesValue, chainValue;
    // The panel's window, and the full-screen catcher that brings it back from aside.
    engine::Ref<engine::GameObject> window, backFromBoard;
    // True while the window is aside to show the final board.
    bool lookingAtBoard = false;

    // Publishes this component: engine::Instance<GameOver>().
    void Awake() override;

    // Opens the panel with its motion, then GameIsOver.
    void UIShow();
    // Closes the panel with its motion; its score line reads "Please wait..." until the next
    // game over.
    void UIHide();
    // Logs the game's stats, stores a score above "TopScore" (saving the store at once), shows
    // the score in plain digits and the best score, "New best!" when it was beaten, and the
    // game's highest level, merges and longest chain, the best it beat, and whether a bomb or
    // power-up was left waiting; adds the game to the statistics; then
    // NewEvent. byRestart: the game ends by a restart from the settings, which undo can take
    // back, so the statistics hold the game until the restart stands (StatsPanel::GameRestarted).
    void GameIsOver(bool byRestart = false);
    // Slides the window aside (without motion under reduced motion) and clears the backdrop so
    // the final board shows; the next tap anywhere brings the window back (BackToPanel).
    void LookAtBoard();
    void BackToPanel();
    // Logs the analytics event "Start<n>" (n the stored "Startstimes") and stores this visit's
    // count of game overs. A failing analytics service or store writes one fixed error line and
    // skips the rest; play goes on.
    void NewEvent();
    // A new game in place: clears the tools, the score, the board and the piece on offer, resets
    // the generator, counts towards the rate prompt and closes the panel.
    void Restart();

    // Where the window rests while the final board shows: off the canvas's right edge but for a
    // sliver, its left edge (1020) past the board's last column (which ends at 1010).
    static constexpr float kAsideX = 910;

    // The fixed line NewEvent writes when the analytics service fails.
    static constexpr const char* kAnalyticsFailure = "GameOver: analytics failed; no Start event";
};

}  // namespace Velmora::Tessaly
