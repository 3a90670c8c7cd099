// The statistics panel, opened from the settings panel, and the keeper of the figures: it adds
// each finished game and the time played to the store.
#pragma once

#include <array>
#include <optional>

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
    // Counts the time of a game in progress (not while its game-over panel shows) as PlayClock
    // says: the real time between frames, with the idle cutoff.
    void Update() override;
    // Going to the background writes the time played so far; coming back counts as the player's
    // doing (the idle cutoff starts again).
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
    // A game has ended by a restart, which undo can take back: as GameEnded, but the game is held
    // (and shown in the figures) until the restart stands, when CountHeldGame adds it to the
    // store, or is undone, when DropHeldGame lets it go (the game goes on and counts once, when
    // it ends). A game still held when the scene goes is counted then.
    void GameRestarted(int score);
    bool holdsGame() const { return held_.has_value(); }
    void CountHeldGame();
    void DropHeldGame() { held_.reset(); }
    // The figures as stored, with the held game and the time not yet written.
    PlayStatistics Current() const;
    // Writes the whole seconds played and not yet written (no save of the store).
    void WriteTime();

  private:
    void Refresh();
    // The figures as stored; damaged recent scores are said once for each damaged text, however
    // often the figures are read (the page's state hook reads them at every call).
    PlayStatistics Load() const;
    mutable std::string saidDamaged_;
    double unwrittenSeconds_ = 0;
    PlayClock clock_;
    struct EndedGame {
        int score = 0;
        int level = 1;
        GameStats::GameRecord record;
    };
    std::optional<EndedGame> held_;
    long long inputsSeen_ = 0;  // presses and key presses seen by the last frame
};

// The highest level number on the board or produced by a merge of the game in progress (1 with
// no board).
int HighestLevelOfTheGame();

}  // namespace Velmora::Tessaly
