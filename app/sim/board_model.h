// The board in plain values for the bots' look-ahead: the board's own rules (board/board_rules.h)
// over a copy of its 25 cells, with the few readings the bots weigh moves by.
#pragma once

#include <string>
#include <vector>

#include "board/board_rules.h"

namespace Velmora::Tessaly {
class GameBoard;
}

namespace tessaly_app::sim {

using ModelCell = Velmora::Tessaly::rules::Cell;

class BoardModel {
  public:
    static constexpr int kLines = Velmora::Tessaly::NUM_OF_TILES_PER_LINE;

    // The board as the scene holds it now.
    static BoardModel From(const Velmora::Tessaly::GameBoard& board);
    // From rows of '.' and '1'..'7', stamped 1, 2, 3 ... in reading order.
    static BoardModel FromRows(const std::vector<std::string>& rows);

    static bool Valid(int row, int column) { return Velmora::Tessaly::rules::OnBoard(row, column); }
    bool Empty(int row, int column) const { return cells_[row][column].empty(); }
    const ModelCell& At(int row, int column) const { return cells_[row][column]; }
    void Set(int row, int column, int level, int stamp) { cells_[row][column] = {level, stamp}; }
    const Velmora::Tessaly::rules::Cells& cells() const { return cells_; }
    int EmptyCount() const;
    // Pairs of edge-neighbours of one level: merges in the making.
    int EqualNeighbours() const;
    std::vector<std::string> Rows() const;

    // Plays the cascade at once (rules::PlayCascade). Returns the points; adds the bombs earned
    // to *bombs.
    int Cascade(int* bombs = nullptr);
    // Clears the pieces of the 3 x 3 block around (row, column), as a bomb does; the points.
    int Bomb(int row, int column);

  private:
    Velmora::Tessaly::rules::Cells cells_{};
};

}  // namespace tessaly_app::sim
