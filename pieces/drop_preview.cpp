/*
 * Works out what a drop would do and shows it with picture marks taken from a fixed pool of child
 * objects. Show finds the tile under the aim point and hands it to ShowOn, which asks ForecastDrop
 * for lists of cells and passes each cell to Mark. The forecast reads the board through a const
 * reference and tries the drop on its own set of cell values, so it can be repeated on each
 * pointer move. The pool is filled in Start; before that a forecast is still stored, but nothing
 * is drawn.
 */
#include "pieces/drop_preview.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "board/board_rules.h"
#include "board/game_board.h"
#include "board/pair_cells.h"
#include "board/tile.h"
#include "pieces/game_piece.h"
#include "pieces/powerup.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

namespace {

constexpr int kLine = NUM_OF_TILES_PER_LINE;
constexpr const char* kRefuse = "preview_refuse";

// The pieces of every group of three or more that one of the dropped cells belongs to, found by
// the board's own group search on its cells with the dropped ones added.
std::vector<BoardCoord> Groups(const rules::Cells& cells, const std::vector<BoardCoord>& dropped) {
    // visited is shared by all the starting cells, so when both halves of a pair land in one
    // group, the first start collects it and the second is skipped. Without that, the group would
    // be listed twice and use up twice as many marks.
    std::vector<BoardCoord> marked;
    rules::Visited visited{};
    for (BoardCoord start : dropped) {
        if (visited[start.row][start.column])
            continue;
        rules::Coords group;
        rules::CollectGroup(cells, start.row, start.column, rules::kEmpty, visited, group);
        if (group.size() >= 3)
            marked.insert(marked.end(), group.begin(), group.end());
    }
    return marked;
}

void AddTiles(std::vector<BoardCoord>& to, const TileList& tiles) {
    for (const engine::Ref<Tile>& t : tiles)
        if (t)
            to.push_back({t->row, t->column});
}

}  // namespace

// An empty forecast means that there is nothing to drop, which differs from a refusal: refused()
// is true only when a cell is listed in refuse.
DropForecast ForecastDrop(const GameBoard& board, const Tile& target,
                          const engine::GameObject& dragged) {
    DropForecast f;
    const BoardCoord at{target.row, target.column};
    // Both the component and the tag must match; an object with only one of them goes on to the
    // piece rules below.
    if (const Powerup* powerup = dragged.GetComponent<Powerup>();
        powerup && dragged.tag == "Powerup") {
        if (target.gamePiece) {
            f.refuse.push_back(at);
            return f;
        }
        f.take.push_back(at);
        switch (powerup->powerupType) {
            case PowerupType::Bomb:
                AddTiles(f.clear, board.SurroundingTiles(at.row, at.column));
                break;
            case PowerupType::ClearColumn:
                AddTiles(f.clear, board.AllColumnTiles(at.row, at.column));
                break;
            case PowerupType::ClearRow:
                AddTiles(f.clear, board.AllRowTiles(at.row, at.column));
                break;
            case PowerupType::ClearRowAndColumn:
                AddTiles(f.clear, board.AllRowTiles(at.row, at.column));
                AddTiles(f.clear, board.AllColumnTiles(at.row, at.column));
                break;
        }
        return f;
    }
    const GamePiece* piece = dragged.GetComponent<GamePiece>();
    // A piece that already lies on a tile is no longer draggable, so it gets an empty forecast and
    // no marks.
    if (!piece || !piece->isGamePieceDraggable())
        return f;
    rules::Cells cells = board.Values();
    const TwoPiece* two = dragged.GetComponentInParent<TwoPiece>();
    if (!two) {
        if (target.gamePiece) {
            f.refuse.push_back(at);
            return f;
        }
        f.take.push_back(at);
        // The cell takes the level's index, not its number. It must be written before the search,
        // which starts from this cell and follows its level.
        cells[at.row][at.column].level = ToIndex(piece->pieceValue);
        f.merge = Groups(cells, f.take);
        return f;
    }
    // Which half was grabbed matters: that half lands on the target, and the place of the other is
    // worked out from it and the holder's turn.
    const bool piece1Dragged = two->piece1 == &dragged;
    if (!piece1Dragged && two->piece2 != &dragged)
        return f;
    const engine::GameObject* other = piece1Dragged ? two->piece2.get() : two->piece1.get();
    const GamePiece* otherPiece = other ? other->GetComponent<GamePiece>() : nullptr;
    if (!otherPiece)
        return f;
    // This place can lie outside the board, so it is kept as a coordinate rather than a tile; Mark
    // later pulls it back to the edge.
    const BoardCoord second =
        rules::PairOtherCell(HolderTurn(two->gameObject()), piece1Dragged, at);
    (board.CanPlacePieceOnTile(at.row, at.column) ? f.take : f.refuse).push_back(at);
    (board.CanPlacePieceOnTile(second.row, second.column) ? f.take : f.refuse).push_back(second);
    // One refused cell refuses the whole pair. The half that would fit stays in take, but no merge
    // is forecast, and ShowOn gives both halves the refusal picture.
    if (f.refused())
        return f;
    // Both halves are written before the search, so that each can count as a neighbour of the
    // other or of the same group.
    cells[at.row][at.column].level = ToIndex(piece->pieceValue);
    cells[second.row][second.column].level = ToIndex(otherPiece->pieceValue);
    f.merge = Groups(cells, f.take);
    return f;
}

void DropPreview::Awake() {
    engine::Publish(*this);
}

void DropPreview::Start() {
    marks_.clear();
    for (int i = 0; i < gameObject().childCount(); ++i)
        marks_.emplace_back(gameObject().GetChild(i));
}

// Scans row by row and returns the first tile that contains the point. A point in no tile gives
// null, and Show then clears the marks of the previous aim.
Tile* DropPreview::TileAt(const GameBoard& board, engine::Vec2 screen) {
    for (int r = 0; r < kLine; ++r)
        for (int c = 0; c < kLine; ++c)
            if (Tile* tile = board.GetTileAt(r, c);
                tile && tile->transform().ContainsScreenPoint(screen))
                return tile;
    return nullptr;
}

void DropPreview::Show(const engine::GameObject& dragged, engine::Vec2 aim) {
    const GameBoard* board = engine::Instance<GameBoard>();
    Tile* target = board ? TileAt(*board, aim) : nullptr;
    if (!target) {
        Hide();
        return;
    }
    ShowOn(dragged, *target);
}

void DropPreview::ShowOn(const engine::GameObject& dragged, const Tile& target) {
    const GameBoard* board = engine::Instance<GameBoard>();
    if (!board) {
        Hide();
        return;
    }
    shown_ = ForecastDrop(*board, target, dragged);
    // Counts the marks handed out so far. Mark advances it, so the four lists fill the pool from
    // the front without gaps.
    size_t used = 0;
    // Later marks draw on top: what clears, then what merges, then where the piece goes.
    for (BoardCoord c : shown_.clear)
        Mark(c, "preview_clear", used);
    for (BoardCoord c : shown_.merge)
        Mark(c, "preview_merge", used);
    for (BoardCoord c : shown_.take)
        Mark(c, shown_.refused() ? kRefuse : "preview_take", used);
    for (BoardCoord c : shown_.refuse)
        Mark(c, kRefuse, used);
    // A shorter forecast than the last one leaves marks over; they are switched off here, or they
    // would go on showing the old drop.
    for (size_t i = used; i < marks_.size(); ++i)
        if (marks_[i])
            marks_[i]->SetActive(false);
}

void DropPreview::Hide() {
    shown_ = DropForecast{};
    for (auto& mark : marks_)
        if (mark)
            mark->SetActive(false);
}

// Expects a GameBoard to be present, which ShowOn has checked before it calls.
void DropPreview::Mark(BoardCoord at, const char* picture, size_t& used) {
    const GameBoard* board = engine::Instance<GameBoard>();
    // A place off the board (a pair's cell overhanging the edge) is drawn inside the board, never
    // clipped by the window: a smaller cross on the cell that fits, against the board's edge.
    const int r = std::clamp(at.row, 0, kLine - 1), c = std::clamp(at.column, 0, kLine - 1);
    // The distance between cells is measured from a diagonal neighbour, so one subtraction gives
    // both pitches. For row 0, column 3 the neighbour is row 1, column 2. The sign depends on
    // which side the neighbour lies, hence the absolute values below.
    Tile* near = board->GetTileAt(r, c);
    Tile* across = board->GetTileAt(r == 0 ? 1 : r - 1, c == 0 ? 1 : c - 1);
    if (!near || !across)
        return;
    engine::Vec3 base = near->transform().position();
    engine::Vec3 step = across->transform().position() - base;
    const float pitchX = std::abs(step.x), pitchY = std::abs(step.y);
    // Which way the place overhangs: -1, 0 or 1. Column kLine is clamped to kLine - 1 and gives dx
    // = 1; a place on the board gives 0 for both.
    const float dx = static_cast<float>(std::clamp(at.column - c, -1, 1));
    const float dy = static_cast<float>(std::clamp(at.row - r, -1, 1));
    const bool off = dx != 0 || dy != 0;
    // With a pitch of 100 the mark moves 100 * (0.5 - 0.3) = 20 from the centre. A mark as wide as
    // the pitch is drawn 60 wide, so it reaches 20 + 30 = 50, exactly the cell's edge. Changing
    // the scale keeps that edge in place.
    constexpr float kOffScale = 0.6f;
    // From the cell's centre to its outer half: the cross's edge meets the board's edge.
    const float reachX = pitchX * (0.5f - kOffScale * 0.5f),
                reachY = pitchY * (0.5f - kOffScale * 0.5f);
    // Rows count downwards while y grows upwards, so dy is subtracted: a place below the last row
    // moves its mark down.
    engine::Vec3 where = base + engine::Vec3{dx * reachX, -dy * reachY, 0};
    // When the pool runs out, the remaining cells are left unmarked.
    if (used >= marks_.size() || !marks_[used])
        return;
    engine::GameObject& mark = *marks_[used++];
    mark.SetActive(true);
    mark.GetComponent<engine::Image>()->sprite = picture;
    // Marks are reused for different pictures, so the sorting is set both ways, as is the scale
    // below; otherwise a former refusal would keep drawing over the dragged piece.
    if (auto* layer = mark.GetComponent<engine::Canvas>())
        layer->overrideSorting = std::string_view(picture) == kRefuse;
    mark.transform().SetPosition(where);
    const float scale = off ? kOffScale : 1;
    mark.transform().localScale = {scale, scale, 1};
}

}  // namespace Velmora::Tessaly
