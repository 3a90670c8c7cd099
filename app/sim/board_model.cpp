/*
 * Holds the board as plain levels and stamps, so that a move can be tried on a copy without
 * touching the scene. A model is filled from the live board or from text rows, and Cascade or Bomb
 * then changes it in place and returns the points. EmptyCount and EqualNeighbours measure what is
 * left. An empty cell has a level below zero, and the searches and clearings rely on that test.
 */
#include "app/sim/board_model.h"

#include <algorithm>

#include "board/game_board.h"
#include "pieces/game_piece.h"

namespace tessaly_app::sim {

// Takes a snapshot: tiles that are missing or hold no piece stay empty, and each piece's idNum
// becomes its stamp, which later decides where a merge lands.
BoardModel BoardModel::From(const Velmora::Tessaly::GameBoard& board) {
    BoardModel m;
    for (int r = 0; r < kLines; ++r)
        for (int c = 0; c < kLines; ++c) {
            Velmora::Tessaly::Tile* tile = board.GetTileAt(r, c);
            if (tile && tile->gamePiece)
                m.Set(r, c, Velmora::Tessaly::ToIndex(tile->gamePiece->pieceValue),
                      tile->gamePiece->idNum);
        }
    return m;
}

// Short input leaves the remaining cells empty, and surplus rows or characters are ignored. Stamps
// count pieces, not cells: the row "1.2" gives level 0 with stamp 1 in column 0 and level 1 with
// stamp 2 in column 2.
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
            n += cell.level < 0;
    return n;
}

// Looks only down and right, so each pair is counted once. Three equal pieces in a line count as
// 2.
int BoardModel::EqualNeighbours() const {
    int n = 0;
    for (int r = 0; r < kLines; ++r)
        for (int c = 0; c < kLines; ++c) {
            int level = cells_[r][c].level;
            if (level < 0)
                continue;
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
        // The reverse of FromRows for levels: level 0 prints as '1' and level 6 as '7'. Stamps are
        // not kept.
        for (const ModelCell& cell : line)
            text += cell.level < 0 ? '.' : static_cast<char>('1' + cell.level);
        rows.push_back(text);
    }
    return rows;
}

// The board's group search: depth first from (x, y) through up, left, down, right; x the row.
void BoardModel::Collect(int x, int y, int level,
                         std::array<std::array<bool, kLines>, kLines>& visited,
                         std::vector<std::pair<int, int>>& group) const {
    // The visited mark stops the recursion from circling, and also lets Cascade start from every
    // cell without finding the same group twice.
    if (visited[x][y] || cells_[x][y].level < 0 || cells_[x][y].level != level)
        return;
    visited[x][y] = true;
    group.push_back({x, y});
    if (x > 0)
        Collect(x - 1, y, level, visited, group);
    if (y > 0)
        Collect(x, y - 1, level, visited, group);
    if (x < kLines - 1)
        Collect(x + 1, y, level, visited, group);
    if (y < kLines - 1)
        Collect(x, y + 1, level, visited, group);
}

// Includes the centre, and at a corner only four cells are valid. Each piece pays ten times its
// level plus one, so levels 0, 0 and 2 give 10 + 10 + 30 = 50.
int BoardModel::ClearBlock(int row, int column) {
    int points = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            int r = row + dr, c = column + dc;
            if (!Valid(r, c) || cells_[r][c].level < 0)
                continue;
            points += (cells_[r][c].level + 1) * 10;
            cells_[r][c] = {};
        }
    return points;
}

int BoardModel::Bomb(int row, int column) {
    return ClearBlock(row, column);
}

// Each pass removes at least two pieces, so the loop ends. Three level 0 pieces pay 20 for the two
// removed and 10 for the one raised, 30 in all, and leave one level 1 piece.
int BoardModel::Cascade(int* bombs) {
    int points = 0;
    for (;;) {
        std::array<std::array<bool, kLines>, kLines> visited{};
        std::vector<std::vector<std::pair<int, int>>> groups;
        // x is the row and y the column, so the scan runs down each column in turn. That order
        // settles which of several groups of equal level is played first.
        for (int y = 0; y < kLines; ++y)
            for (int x = 0; x < kLines; ++x) {
                std::vector<std::pair<int, int>> group;
                if (cells_[x][y].level >= 0)
                    Collect(x, y, cells_[x][y].level, visited, group);
                if (group.size() > 2)
                    groups.push_back(std::move(group));
            }
        if (groups.empty())
            return points;
        // The sort must be stable to keep the scan order among equal levels. Only the first group
        // is played, since its merge may change the others; the next pass searches afresh.
        std::stable_sort(groups.begin(), groups.end(), [this](const auto& a, const auto& b) {
            return cells_[a[0].first][a[0].second].level < cells_[b[0].first][b[0].second].level;
        });
        const auto& group = groups.front();
        size_t receiving = 0;
        // The comparison is strict, so on equal stamps the cell found earlier stays the receiver.
        for (size_t i = 1; i < group.size(); ++i)
            if (cells_[group[i].first][group[i].second].stamp >
                cells_[group[receiving].first][group[receiving].second].stamp)
                receiving = i;
        auto [rr, rc] = group[receiving];
        int level = cells_[rr][rc].level;
        for (size_t i = 0; i < group.size(); ++i)
            if (i != receiving) {
                points += (level + 1) * 10;
                cells_[group[i].first][group[i].second] = {};
            }
        if (level < 6) {
            points += (level + 1) * 10;
            cells_[rr][rc].level = level + 1;
        } else {
            // The receiving piece is still on the board here, so the block's points include its
            // 70.
            points += ClearBlock(rr, rc);
            // Adds to the caller's count without resetting it, so the caller sets the starting
            // value.
            if (bombs)
                ++*bombs;
        }
    }
}

}  // namespace tessaly_app::sim
