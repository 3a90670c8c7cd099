// The 5 x 5 board: the grid of tiles, its queries, the merge cascade and the power-up clearings.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "board/board_rules.h"
#include "board/tile.h"
#include "core/board_coords.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace Velmora::Tessaly {

class GeneratePieces;

// A 5 x 5 grid of tile references indexed [row][column]; none marks an empty or visited entry.
using TileGrid =
    std::array<std::array<engine::Ref<Tile>, NUM_OF_TILES_PER_LINE>, NUM_OF_TILES_PER_LINE>;

// The component on "GameBoardPanel". The grid is filled from the tile objects' names when the
// scene loads and never changes; a scene that lacks a tile (or a tile's Tile) is reported then,
// and the board refuses every operation rather than fail later.
class GameBoard final : public engine::Component {
  public:
    static constexpr int NUM_OF_TILES_PER_LINE = Tessaly::NUM_OF_TILES_PER_LINE;
    // Delay of the clearing after a top-level merge.
    static constexpr float MERGE_DONE = 0.75f;

    TileGrid gameBoard;
    engine::Ref<GeneratePieces> generatePieces;
    // Level index produced by the latest merge.
    int currentMergeLevel = 0;
    // Highest level index produced by any merge so far: 1 (no merge yet) to 7.
    int highestMergeLevelAchieved = 1;
    // Set when a pass has merged a group.
    bool foundMatches = false;

    // Publishes the board (engine::Instance<GameBoard>()) and fills the grid from
    // "TileRow<r+1>Column<c+1>".
    void Awake() override;
    // Finds the generator on "Canvas".
    void Start() override;

    // True when all 25 tiles were found at load; otherwise every operation refuses.
    bool ready() const { return ready_; }

    // --- the model
    // The tile at (row, col); null only on a board that refused to run.
    Tile* GetTileAt(int row, int col) const;
    // True when 0 <= row <= 4 and 0 <= column <= 4 (negative values are invalid).
    static bool ValidTile(int row, int column);
    // The 25 tiles as plain values (level and stamp of each piece); all empty on a board that
    // refused to run.
    rules::Cells Values() const;
    // The tiles at coords, in order; empty on a board that refused to run.
    TileList TilesAt(const rules::Coords& coords) const;
    // Copies all 25 references of source into destination.
    static void CopyBoard(const TileGrid& source, TileGrid& destination);

    // --- placement and game-over queries (none changes the board)
    // False off the board; otherwise true exactly when the tile is empty.
    bool CanPlacePieceOnTile(int row, int col) const;
    // The on-board tiles of the 3 x 3 block around (row, column), row by row, the centre last.
    TileList SurroundingTiles(int row, int column) const;
    // True while any tile is merging.
    bool AreTilesMerging() const;
    // True when every tile holds a piece.
    bool isGameOver() const;
    // The search behind CheckForDoubleSpace; marks visited entries of toTest as none.
    bool TestIfTwoAdjacentTilesAreEmpty(int x, int y, TileGrid& toTest,
                                        engine::Ref<Tile> currentTile) const;
    // True when two orthogonally adjacent tiles are both empty.
    bool CheckForDoubleSpace() const;

    // --- the merge cascade
    // Scans the board for groups of three or more and merges the lowest-level group; the pass
    // that follows it scans again, until a scan finds nothing; a full board at rest ends the game.
    void MatchAndClear();
    // Ends the cascade at once for a new game: no pass, slide, level rise or top-level clearing
    // of the old game runs any more, and no tile is merging.
    void StopCascade();
    // Collects into collector the 4-connected group of currentTile's level that contains
    // (x, y) (x the row, y the column), depth first; marks its entries of toTest as none.
    void TestTile(int x, int y, TileGrid& toTest, engine::Ref<Tile> currentTile,
                  TileList& collector) const;
    // Merges the first group onto its tile with the highest placement stamp.
    engine::Routine StartMerging(std::vector<TileList> allMerges);
    // Waits for every merge to end, then starts the next pass or decides on the game's end; a
    // full board waits for a pending top-level clearing and is over only if still full then.
    // The end is told as GameEvents::ShotWanted, then GameEvents::GameEnded.
    engine::Routine DoubleCheck();
    // 0.75 s after a levelSeven merge: "MergeBig", clears the 3 x 3 block, earns a bomb.
    engine::Routine TopLevelMerge(engine::Ref<Tile> highestValueTile);
    // Records the level the merge onto highestValueTile produces.
    void CalculateMergeLevelAchieved(const Tile& highestValueTile);
    int GetHighestMergeLevelAchieved() const { return highestMergeLevelAchieved; }
    // DoubleCheck routines begun and not yet ended; between frames, the ones that wait.
    int DoubleChecksRunning() const { return *doubleChecks_; }
    // Top-level clearings begun and not yet done (their 0.75 s wait still runs).
    int TopLevelClearingsPending() const { return *topLevelClearings_; }

    // --- power-up clearings
    // Clears the pieces of the 3 x 3 block around (row, col).
    void BombUsed(int row, int col);
    // Clears the pieces of the row.
    void ClearRowUsed(int row, int col);
    // Clears the pieces of the column.
    void ClearColumnUsed(int row, int col);
    // The five tiles of the row, columns 0 to 4; empty off the board.
    TileList AllRowTiles(int row, int column) const;
    // The five tiles of the column, rows 0 to 4; empty off the board.
    TileList AllColumnTiles(int row, int column) const;

  private:
    void ClearTiles(const TileList& tiles);
    bool ready_ = false;
    // Shared with each DoubleCheck, whose frame the engine may release after the board is gone.
    std::shared_ptr<int> doubleChecks_ = std::make_shared<int>(0);
    std::shared_ptr<int> topLevelClearings_ = std::make_shared<int>(0);
    // Merging passes of the cascade in progress; 0 once it has come to rest.
    int chainPasses_ = 0;
};

}  // namespace Velmora::Tessaly
