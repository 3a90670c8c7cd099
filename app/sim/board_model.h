// A copy of the board in plain values, for looking ahead without stepping the engine: levels and
// stamps of the 25 tiles, and the merge cascade played out at once.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace Velmora::Tessaly {
class GameBoard;
}

namespace tessaly_app::sim {

struct ModelCell {
    int level = -1;  // level index 0..6; -1 for an empty tile
    int stamp = 0;
};

class BoardModel {
  public:
    static constexpr int kLines = 5;

    // The board as the scene holds it now.
    static BoardModel From(const Velmora::Tessaly::GameBoard& board);
    // From rows of '.' and '1'..'7', stamped 1, 2, 3 ... in reading order.
    static BoardModel FromRows(const std::vector<std::string>& rows);

    static bool Valid(int row, int column) {
        return row >= 0 && row < kLines && column >= 0 && column < kLines;
    }
    bool Empty(int row, int column) const { return cells_[row][column].level < 0; }
    const ModelCell& At(int row, int column) const { return cells_[row][column]; }
    void Set(int row, int column, int level, int stamp) { cells_[row][column] = {level, stamp}; }
    int EmptyCount() const;
    // Pairs of edge-neighbours of one level: merges in the making.
    int EqualNeighbours() const;
    std::vector<std::string> Rows() const;

    // Plays the cascade as the board does: one group per pass, the lowest level first, onto the
    // tile with the highest stamp; a top-level group clears its 3 x 3 block (here at once rather
    // than 0.75 s later) and earns a bomb. Returns the points; adds the bombs earned to *bombs.
    int Cascade(int* bombs = nullptr);
    // Clears the pieces of the 3 x 3 block around (row, column), as a bomb does; the points.
    int Bomb(int row, int column);

  private:
    void Collect(int x, int y, int level, std::array<std::array<bool, kLines>, kLines>& visited,
                 std::vector<std::pair<int, int>>& group) const;
    int ClearBlock(int row, int column);
    std::array<std::array<ModelCell, kLines>, kLines> cells_{};
};

}  // namespace tessaly_app::sim
