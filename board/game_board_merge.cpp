// The merge cascade: group search, one merge per pass, the passes that follow, the top-level
// clearing and the end of the game.
#include <algorithm>

#include "board/game_board.h"
#include "core/game_stats.h"
#include "flow/sound_manager.h"
#include "flow/ui_manager.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "services/take_shot.h"

namespace Velmora::Tessaly {

void GameBoard::TestTile(int x, int y, TileGrid& toTest, engine::Ref<Tile> currentTile,
                         TileList& collector) const {
    engine::Ref<Tile> tile = toTest[x][y];
    if (!tile)
        return;  // visited
    if (!tile->gamePiece)
        return;  // empty tiles stay unvisited
    if (!currentTile) {
        currentTile = tile;
        toTest[x][y] = nullptr;
        collector.push_back(tile);
    } else {
        // A tile of another level stays unvisited: it may start or join another group.
        if (!currentTile->gamePiece ||
            currentTile->gamePiece->pieceValue != tile->gamePiece->pieceValue)
            return;
        collector.push_back(tile);
        toTest[x][y] = nullptr;
    }
    constexpr int kLast = NUM_OF_TILES_PER_LINE - 1;
    if (x > 0)
        TestTile(x - 1, y, toTest, currentTile, collector);
    if (y > 0)
        TestTile(x, y - 1, toTest, currentTile, collector);
    if (x < kLast)
        TestTile(x + 1, y, toTest, currentTile, collector);
    if (y < kLast)
        TestTile(x, y + 1, toTest, currentTile, collector);
}

void GameBoard::MatchAndClear() {
    if (!ready_)
        return;
    TileGrid copy;
    CopyBoard(gameBoard, copy);
    foundMatches = false;
    TileList collector;
    std::vector<TileList> allMerges;
    for (int y = 0; y < NUM_OF_TILES_PER_LINE; ++y) {
        for (int x = 0; x < NUM_OF_TILES_PER_LINE; ++x) {
            TestTile(x, y, copy, nullptr, collector);
            if (collector.size() > 2)
                allMerges.push_back(collector);
            collector.clear();
        }
    }
    std::stable_sort(allMerges.begin(), allMerges.end(), [](const TileList& a, const TileList& b) {
        return a.front()->gamePiece->pieceValue < b.front()->gamePiece->pieceValue;
    });
    StartRoutine(StartMerging(std::move(allMerges)));
    StartRoutine(DoubleCheck());
}

engine::Routine GameBoard::StartMerging(std::vector<TileList> allMerges) {
    if (allMerges.empty())
        co_return;
    TileList group = std::move(allMerges.front());
    auto receiving = group.begin();
    for (auto it = group.begin(); it != group.end(); ++it)
        if ((*it)->gamePiece->idNum > (*receiving)->gamePiece->idNum)
            receiving = it;
    engine::Ref<Tile> highestValueTile = *receiving;
    CalculateMergeLevelAchieved(*highestValueTile);
    group.erase(receiving);
    highestValueTile->MergeToPiece(group);
    PieceValue level = highestValueTile->gamePiece->pieceValue;
    if (level != PieceValue::levelSeven)
        GameStats::Instance().IncrementPlayerScore(LevelNumber(level));
    else
        StartRoutine(TopLevelMerge(highestValueTile));
    foundMatches = true;
    GameStats::Instance().RecordMerge(++chainPasses_);
}

void GameBoard::StopCascade() {
    StopAllRoutines();
    chainPasses_ = 0;
    for (auto& row : gameBoard)
        for (const engine::Ref<Tile>& tile : row) {
            if (!tile)
                continue;
            tile->StopAllRoutines();
            tile->CancelInvoke();
            tile->isMerging = false;
        }
}

void GameBoard::CalculateMergeLevelAchieved(const Tile& highestValueTile) {
    currentMergeLevel = ToIndex(highestValueTile.gamePiece->pieceValue) + 1;
    if (currentMergeLevel > highestMergeLevelAchieved)
        highestMergeLevelAchieved = currentMergeLevel;
}

namespace {
// Counts a routine for as long as its frame lives, however it ends.
class RunningCount {
  public:
    explicit RunningCount(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
    ~RunningCount() { --*count_; }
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
    if (isGameOver()) {
        if (Plus::TakeShot* shot = Plus::TakeShot::Instance())
            shot->ShotToShare();
        if (uIManager)
            uIManager->ShowGameOverPanel();
    }
}

engine::Routine GameBoard::TopLevelMerge(engine::Ref<Tile> highestValueTile) {
    RunningCount pending(topLevelClearings_);
    co_await engine::WaitForSeconds{MERGE_DONE};
    TileList block = SurroundingTiles(highestValueTile->row, highestValueTile->column);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySoundEffect(SoundManager::TOP_LEVEL_MERGE, true, 0);
    for (const engine::Ref<Tile>& tile : block)
        if (tile->gamePiece)
            tile->gamePiece->DestroyPiece();
    if (ExtraManager::instance)
        ExtraManager::instance->AddBomb();
}

}  // namespace Velmora::Tessaly
