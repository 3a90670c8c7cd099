// The statistics panel, opened from the settings panel, and the keeper of the figures: it adds
// each finished game and the time played to the store.
#pragma once

#include <array>

#include "flow/statistics.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

class StatsPanel final : public engine::Component {
  public:
    // The figures' order on the panel.
    enum Figure {
        GamesPlayed,
        BestScore,
        AverageScore,
        HighestLevel,
        Merges,
        LongestChain,
        BombsUsed,
        PowerupsUsed,
        TimePlayed,
        kFigureCount
    };
    // The panel's root and its value lines, one per figure.
    engine::Ref<engine::GameObject> UI;
    std::array<engine::Ref<engine::Text>, kFigureCount> values;
    // The question that guards the reset, with its confirm control.
    engine::Ref<engine::GameObject> confirmReset;

    // Publishes this component: engine::Instance<StatsPanel>().
    void Awake() override;
    // Counts the time of a game in progress (not while its game-over panel shows).
    void Update() override;
    // Going to the background writes the time played so far.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Opens the panel with the figures in the device's number format; the reset question hides.
    void UIShow();
    void UIHide();
    // Shows the reset question.
    void AskReset();
    // Removes every figure but the best score "TopScore", saves the store and shows the zeros.
    void ConfirmReset();
    // A game has ended with score: adds it with the game's record and highest level, writes the
    // time played, saves the store and starts the next game's record.
    void GameEnded(int score);
    // The figures as stored, with the time not yet written.
    PlayStatistics Current() const;
    // Writes the whole seconds played and not yet written (no save of the store).
    void WriteTime();

  private:
    void Refresh();
    double unwrittenSeconds_ = 0;
};

// The highest level number on the board or produced by a merge of the game in progress (1 with
// no board).
int HighestLevelOfTheGame();

}  // namespace Velmora::Tessaly
