// The merge cascade: group search, one merge per pass, the passes that follow, the top-level
// clearing and the end of the game.
#include <cstddef>

#include "board/game_board.h"
#include "core/game_events.h"
#include "core/game_stats.h"
#include "core/sound_names.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"

namespace Velmora::Tessaly {

// Runs rules::CollectGroup on a grid of references: entries that are none count as visited, and
// found tiles move from toTest to collector, so repeated calls on one grid do not return a tile
// twice. (x, y) must be on the board.
void GameBoard::TestTile(int x, int y, TileGrid& toTest, engine::Ref<Tile> currentTile,
                         TileList& collector) const {
    int level = rules::kEmpty;
    if (currentTile) {
        // A currentTile without a piece has no level to match. Going on with kEmpty would instead
        // collect whatever level stands at (x, y).
        if (!currentTile->gamePiece)
            return;
        level = ToIndex(currentTile->gamePiece->pieceValue);
    }
    rules::Visited visited{};
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c)
            visited[r][c] = !toTest[r][c];
    rules::Coords group;
    rules::CollectGroup(Values(), x, y, level, visited, group);
    for (const BoardCoord& at : group) {
        collector.push_back(toTest[at.row][at.column]);
        toTest[at.row][at.column] = nullptr;
    }
}

void GameBoard::MatchAndClear() {
    if (!ready_)
        return;
    // Reset before StartMerging, which sets it only if it merges; DoubleCheck reads it to choose
    // between another pass and rest.
    foundMatches = false;
    std::vector<TileList> allMerges;
    for (const rules::Coords& group : rules::FindGroups(Values()))
        allMerges.push_back(TilesAt(group));
    // StartMerging must come first. It has no wait of its own and sets isMerging and foundMatches,
    // without which DoubleCheck would take the board to be at rest.
    StartRoutine(StartMerging(std::move(allMerges)));
    StartRoutine(DoubleCheck());
}

engine::Routine GameBoard::StartMerging(std::vector<TileList> allMerges) {
    if (allMerges.empty())
        co_return;
    // FindGroups sorted by level, so this is the lowest group. The rest are dropped; the next scan
    // finds those that still stand.
    TileList group = std::move(allMerges.front());
    rules::Coords at;
    for (const engine::Ref<Tile>& tile : group)
        at.push_back({tile->row, tile->column});
    auto receiving =
        group.begin() + static_cast<std::ptrdiff_t>(rules::ReceivingIndex(Values(), at));
    engine::Ref<Tile> highestValueTile = *receiving;
    CalculateMergeLevelAchieved(*highestValueTile);
    // Removed so that the receiving piece does not slide onto itself and get destroyed with the
    // others; highestValueTile was copied out because erase invalidates the iterator.
    group.erase(receiving);
    highestValueTile->MergeToPiece(group);
    // Still the level before the rise: MergeToPiece only starts the animation, and MergingToFalse
    // raises the piece at its end.
    int level = ToIndex(highestValueTile->gamePiece->pieceValue);
    if (level != rules::kTopLevel)
        GameStats::Instance().IncrementPlayerScore(rules::ReceivingPoints(level) /
                                                   GameStats::SCORE_MULTIPLIER);
    else
        StartRoutine(TopLevelMerge(highestValueTile));
    foundMatches = true;
    // Counts before recording, so the first merge of a cascade is recorded as 1 and the next as 2.
    GameStats::Instance().RecordMerge(++chainPasses_);
}

void GameBoard::StopCascade() {
    StopAllRoutines();
    chainPasses_ = 0;
    for (auto& row : gameBoard)
        for (const engine::Ref<Tile>& tile : row) {
            if (!tile)
                continue;
            // Slides and timed calls belong to the tile, not the board; a MergingToFalse left over
            // would raise a piece of the new game.
            tile->StopAllRoutines();
            tile->CancelInvoke();
            // Reset by hand because the call that normally does it was just cancelled; left true,
            // it would keep DoubleCheck waiting.
            tile->isMerging = false;
        }
}

void GameBoard::CalculateMergeLevelAchieved(const Tile& highestValueTile) {
    currentMergeLevel = rules::MergedLevel(ToIndex(highestValueTile.gamePiece->pieceValue));
    if (currentMergeLevel > highestMergeLevelAchieved)
        highestMergeLevelAchieved = currentMergeLevel;
}

namespace {
// Counts a routine for as long as its frame lives, however it ends.
class RunningCount {
  public:
    explicit RunningCount(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    ~RunningCount() { --*count_; }
    // A copy would lower the count a second time without having raised it.
    RunningCount(const RunningCount&) = delete;
    RunningCount& operator=(const RunningCount&) = delete;

  private:
    std::shared_ptr<int> count_;
};
}  // namespace

engine::Routine GameBoard::DoubleCheck() {
    RunningCount running(doubleChecks_);
    while (AreTilesMerging())
        co_await engine::WaitForEndOfFrame{};
    if (foundMatches) {
        // Starts a DoubleCheck of its own, so this one must end here and leave the decision to it.
        MatchAndClear();
        co_return;
    }
    chainPasses_ = 0;
    if (isGameOver() && *topLevelClearings_ > 0) {
        // The clearing makes room: decide once it is done and its pieces are gone.
        while (*topLevelClearings_ > 0)
            co_await engine::WaitForEndOfFrame{};
        co_await engine::WaitForEndOfFrame{};
        if (AreTilesMerging())
            co_return;  // a later pass decides
    }
    // Asked afresh, since a clearing awaited above may have emptied tiles.
    if (isGameOver()) {
        engine::Emit(GameEvents::ShotWanted{});
        engine::Emit(GameEvents::GameEnded{});
    }
}

engine::Routine GameBoard::TopLevelMerge(engine::Ref<Tile> highestValueTile) {
    // Raised before the wait, so DoubleCheck can see that a clearing is still to come.
    RunningCount pending(topLevelClearings_);
    co_await engine::WaitForSeconds{MERGE_DONE};
    TileList block = SurroundingTiles(highestValueTile->row, highestValueTile->column);
    engine::Emit(GameEvents::SoundWanted{SoundNames::TopLevelMerge});
    // Pieces are looked up after the wait, so whatever stands in the block by then goes, the
    // merged piece in the centre included.
    for (const engine::Ref<Tile>& tile : block)
        if (tile->gamePiece)
            tile->gamePiece->DestroyPiece();
    if (ExtraManager* tools = engine::Instance<ExtraManager>())
        tools->AddBomb();
}

}  // namespace Velmora::Tessaly
