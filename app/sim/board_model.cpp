/*
 * Copies a board into plain cells so that bots can try a move without touching the scene. A bot
 * copies the model, sets pieces or drops a bomb, lets the shared rules change the cells, and
 * weighs the points with the counts taken here.
 */
#include "app/sim/board_model.h"

#include "board/game_board.h"

namespace tessaly_app::sim {

namespace rules = Velmora::Tessaly::rules;

BoardModel BoardModel::From(const Velmora::Tessaly::GameBoard& board) {
    BoardModel m;
    m.cells_ = board.Values();
    return m;
}

// Missing rows and columns stay as a new model has them, and extra ones are ignored. Only a digit
// uses up a stamp: "1.2" gives level 0 stamp 1 and level 1 stamp 2.
BoardModel BoardModel::FromRows(const std::vector<std::string>& rows) {
    BoardModel m;
    int stamp = 0;
    for (int r = 0; r < kLines && r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < kLines && c < static_cast<int>(rows[r].size()); ++c) {
            char ch = rows[r][c];
            if (ch >= '1' && ch <= '7')
                m.Set(r, c, ch - '1', ++stamp);
        }
    return m;
}

int BoardModel::EmptyCount() const {
    int n = 0;
    for (const auto& line : cells_)
        for (const ModelCell& cell : line)
            n += cell.empty();
    return n;
}

int BoardModel::EqualNeighbours() const {
    int n = 0;
    for (int r = 0; r < kLines; ++r)
        for (int c = 0; c < kLines; ++c) {
            int level = cells_[r][c].level;
            // Without this, two empty cells side by side would count as a pair.
            if (level < 0)
                continue;
            // Looking only down and right counts each pair once: three equal pieces in a row give
            // 2, a 2 x 2 block gives 4.
            if (r + 1 < kLines && cells_[r + 1][c].level == level)
                ++n;
            if (c + 1 < kLines && cells_[r][c + 1].level == level)
                ++n;
        }
    return n;
}

std::vector<std::string> BoardModel::Rows() const {
    std::vector<std::string> rows;
    for (const auto& line : cells_) {
        std::string text;
        for (const ModelCell& cell : line)
            text += cell.empty() ? '.' : static_cast<char>('1' + cell.level);
        rows.push_back(text);
    }
    return rows;
}

int BoardModel::Bomb(int row, int column) {
    return rules::Clear(cells_, rules::Surrounding(row, column));
}

int BoardModel::Cascade(int* bombs) {
    rules::CascadeResult result = rules::PlayCascade(cells_);
    // Adds to the caller's count, which must therefore be initialised first.
    if (bombs)
        *bombs += result.bombs;
    return result.points;
}

}  // namespace tessaly_app::sim
