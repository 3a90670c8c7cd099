/*
 * Gathers finished games and play time into the stored statistics and shows them on a panel.
 * Update passes each frame through the play clock into unwrittenSeconds_, and WriteTime later
 * moves the whole seconds to the store. A game that ends is stored at once, while a restarted one
 * waits in held_, where it is shown but not stored until CountHeldGame adds it. Both ways read the
 * shared game record and then reset it, so they must be called before anything else clears it.
 */
#include "flow/stats_panel.h"

#include <algorithm>
#include <cmath>

#include "board/game_board.h"
#include "board/tile.h"
#include "core/piece_value.h"
#include "flow/game_over.h"
#include "flow/interface_sound.h"
#include "flow/ui_manager.h"
#include "pieces/game_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

// The merge record alone can miss a high piece that no merge made, so the pieces on the board are
// looked at too: a best merge of 3 with a piece of level 5 lying there gives 5.
int HighestLevelOfTheGame() {
    GameBoard* board = engine::Instance<GameBoard>();
    if (!board)
        return 1;
    int level = board->highestMergeLevelAchieved;
    for (int r = 0; r < GameBoard::NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < GameBoard::NUM_OF_TILES_PER_LINE; ++c)
            if (Tile* tile = board->GetTileAt(r, c); tile && tile->gamePiece)
                level = std::max(level, LevelNumber(tile->gamePiece->pieceValue));
    return level;
}

namespace {
long long InputsSoFar(engine::Engine& e) {
    const engine::EventSystem& input = e.input();
    return input.presses() + input.keyPresses();
}
}  // namespace

void StatsPanel::Awake() {
    engine::Publish(*this);
    // Starts from the present count; otherwise the first Update would take earlier presses for new
    // input.
    inputsSeen_ = InputsSoFar(engine());
}

void StatsPanel::Update() {
    const long long inputs = InputsSoFar(engine());
    // Holding the pointer adds nothing to the count, so it is asked for separately.
    const bool input = inputs != inputsSeen_ || engine().input().pointerHeld();
    inputsSeen_ = inputs;
    // The clock runs before the game-over check so that its idle time stays right meanwhile; only
    // the adding up stops.
    const double played = clock_.Frame(engine().time().realDeltaTime, input);
    const GameOver* over = engine::Instance<GameOver>();
    if (over && over->gameIsOver)
        return;
    unwrittenSeconds_ += played;
}

void StatsPanel::OnApplicationPause(bool paused) {
    if (!paused) {
        clock_.Active();
        return;
    }
    WriteTime();
    engine::PlayerPrefs().Save();
}

void StatsPanel::OnDestroy() {
    // The program may be ending: the store was saved already, so what is written here is saved.
    const bool holding = holdsGame();
    // Both values are noted before the calls below change them: WriteTime leaves less than a
    // second, so a test made afterwards would not see that time was written.
    const double unwritten = unwrittenSeconds_;
    CountHeldGame();
    WriteTime();
    if (holding || unwritten >= 1)
        engine::PlayerPrefs().Save();
}

void StatsPanel::WriteTime() {
    double whole = std::floor(unwrittenSeconds_);
    if (whole < 1)
        return;
    PlayStatistics::AddSeconds(engine::PlayerPrefs(), static_cast<int>(whole));
    // Only whole seconds are taken off: 12.7 stores 12 and keeps 0.7 for the next write.
    unwrittenSeconds_ -= whole;
}

PlayStatistics StatsPanel::Load() const {
    std::string damaged;
    PlayStatistics s = PlayStatistics::Load(engine::PlayerPrefs(), &damaged);
    if (!damaged.empty() && damaged != saidDamaged_)
        engine::Log::Error("Statistics: left out damaged entries of the recent scores: " + damaged);
    // Remembering the last text keeps repeated refreshes from logging the same damage. Once the
    // text reads undamaged this becomes empty, so later damage is reported again.
    saidDamaged_ = damaged;
    return s;
}

PlayStatistics StatsPanel::Current() const {
    // The held game and the unwritten seconds are added to a copy, so showing the figures
    // repeatedly counts nothing twice.
    PlayStatistics s = Load();
    if (held_)
        s.AddGame(held_->score, held_->level, held_->record);
    s.secondsPlayed += static_cast<int>(std::floor(unwrittenSeconds_));
    return s;
}

void StatsPanel::GameEnded(int score) {
    // The held game is the older one and goes in first, which keeps the recent scores in order.
    CountHeldGame();
    engine::Prefs& prefs = engine::PlayerPrefs();
    // Written before the Load below, so that the total Store writes back already includes this
    // time.
    WriteTime();
    PlayStatistics s = Load();
    s.AddGame(score, HighestLevelOfTheGame(), GameStats::Instance().record);
    s.Store(prefs);
    prefs.Save();
    GameStats::Instance().ResetRecord();
    if (UI && UI->activeSelf())
        Refresh();
}

void StatsPanel::GameRestarted(int score) {
    // There is room for one held game, so an earlier one is stored before it is replaced.
    CountHeldGame();
    WriteTime();
    // Score, level and record are taken now, before ResetRecord and the new game change them.
    held_ = EndedGame{score, HighestLevelOfTheGame(), GameStats::Instance().record};
    engine::PlayerPrefs().Save();
    GameStats::Instance().ResetRecord();
    if (UI && UI->activeSelf())
        Refresh();
}

void StatsPanel::CountHeldGame() {
    if (!held_)
        return;
    engine::Prefs& prefs = engine::PlayerPrefs();
    PlayStatistics s = Load();
    s.AddGame(held_->score, held_->level, held_->record);
    // Cleared once it has been added; left in place, the game would be counted again by the next
    // call and by Current.
    held_.reset();
    s.Store(prefs);
    prefs.Save();
}

void StatsPanel::Refresh() {
    engine::SystemServices* system = engine().services().system;
    std::string separator = system ? system->NumberGroupSeparator() : ",";
    PlayStatistics s = Current();
    // The order must match that of values, which the same index picks below. The time is formatted
    // from secondsPlayed and does not come from this table.
    const int numbers[] = {s.gamesPlayed,  s.bestScore,    s.AverageOfRecent(),
                           s.highestLevel, s.merges,       s.longestChain,
                           s.bombsUsed,    s.powerupsUsed, 0};
    for (int i = 0; i < kFigureCount; ++i) {
        if (!values[i])
            continue;
        values[i]->text = i == TimePlayed ? FormatDuration(s.secondsPlayed)
                                          : FormatGroupedNumber(numbers[i], separator);
    }
}

void StatsPanel::UIShow() {
    // The texts are filled in before the panel appears, and a reset question left open last time
    // is put away.
    Refresh();
    if (confirmReset)
        confirmReset->SetActive(false);
    if (UI)
        UI->SetActive(true);
}

void StatsPanel::UIHide() {
    PlayInterfaceSound(SoundManager::BACK_BUTTON);
    if (UI)
        UI->SetActive(false);
}

void StatsPanel::AskReset() {
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    if (confirmReset)
        confirmReset->SetActive(true);
}

void StatsPanel::ConfirmReset() {
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    engine::Prefs& prefs = engine::PlayerPrefs();
    PlayStatistics::Reset(prefs);
    // Time and a game not yet stored are dropped too, or the next write would bring them back into
    // the emptied statistics.
    unwrittenSeconds_ = 0;
    held_.reset();
    prefs.Save();
    if (confirmReset)
        confirmReset->SetActive(false);
    Refresh();
}

}  // namespace Velmora::Tessaly
