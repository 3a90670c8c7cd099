// What a drop would do, worked out before it happens, and the marks that show it on the board.
#pragma once

#include <vector>

#include "core/board_coords.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace Velmora::Tessaly {

class GameBoard;
class Tile;

// The outcome of dropping an object on a tile, by the same rules as the drop itself.
struct DropForecast {
    std::vector<BoardCoord> take;    // the tiles that would take the piece (or the power-up)
    std::vector<BoardCoord> refuse;  // where a cell could not go (a place off the board included)
    std::vector<BoardCoord> merge;   // the pieces of a group the drop would complete, its own too
    std::vector<BoardCoord> clear;   // the tiles a power-up would clear
    bool refused() const { return !refuse.empty(); }
};

// The forecast of dropping dragged on target; empty when dragged is nothing the player drops.
DropForecast ForecastDrop(const GameBoard& board, const Tile& target,
                          const engine::GameObject& dragged);

// On "DropPreview", drawn over the board and under the piece being dragged: marks the tiles
// that would take the piece ("preview_take"), a refusal with a cross in a dashed frame
// ("preview_refuse", which reads without colour), the pieces that would merge
// ("preview_merge") and the tiles a power-up would clear ("preview_clear"). The marks never
// catch pointer hits. A refusal is drawn over the dragged piece (each mark carries a Canvas whose
// sorting it turns on for a refusal), so its cross is not hidden under the piece.
class DropPreview final : public engine::Component {
  public:
    // The marks are this object's children, made with the scene: enough for every tile a drop
    // can mark (a pair's two places and a group as large as the board).
    static constexpr int kMarks = 32;

    // Publishes this component: engine::Instance<DropPreview>().
    void Awake() override;

    // Takes its children as its marks.
    void Start() override;
    // Marks what dropping dragged at the screen point would do; nothing when no tile is there.
    void Show(const engine::GameObject& dragged, engine::Vec2 aim);
    // Marks what dropping dragged on the tile would do.
    void ShowOn(const engine::GameObject& dragged, const Tile& target);
    // Takes every mark away.
    void Hide();
    // The forecast the marks show now (empty when hidden).
    const DropForecast& shown() const { return shown_; }

    // The tile whose rectangle holds the screen point, or null.
    static Tile* TileAt(const GameBoard& board, engine::Vec2 screen);

  private:
    void Mark(BoardCoord at, const char* picture, size_t& used);

    DropForecast shown_;
    std::vector<engine::Ref<engine::GameObject>> marks_;
};

}  // namespace Velmora::Tessaly
