// One cell of the board: the piece lying on it, its merge flag and its merge animation.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/rect_transform.h"
#include "platform/routine.h"

namespace Velmora::Tessaly {

class GameBoard;
class GamePiece;
class Powerup;
class Tile;

using TileList = std::vector<engine::Ref<Tile>>;

// A tile is empty when gamePiece is absent. Destroying a piece never clears the reference: the
// handle reads absent from the end of the frame in which the piece was destroyed.
class Tile final : public engine::Component, public engine::IDropHandler {
  public:
    static constexpr float MERGE_TIME = 0.25f;  // slide time of merging pieces
    static constexpr float MERGE_DONE = 0.25f;
    static constexpr float STAR_TIME = 0.5f;  // delay of the stars after a puff

    // The tile's place on the board; equals its place in the board's grid.
    int row = 0;
    int column = 0;
    // The piece lying on the tile.
    engine::Ref<GamePiece> gamePiece;
    // The last power-up dropped on this tile.
    engine::Ref<Powerup> powerUp;
    // Effect templates: the puff and the four star bursts.
    engine::Prefab mergePoof;
    engine::Prefab smallStars;
    engine::Prefab mediumStars;
    engine::Prefab largeStars;
    engine::Prefab superStars;
    // The board; looked up on "GameBoardPanel" at start.
    engine::Ref<GameBoard> gameBoard;
    // True while the tile receives a merge.
    bool isMerging = false;

    // Finds the board on "GameBoardPanel".
    void Start() override;

    // Resolves a drop of DragHandler::gameObjectBeingDragged() on this tile: a power-up clears,
    // a single piece lands here, a two-cell piece lands with its other cell on the neighbour its
    // turn points to; a piece that landed starts the merge cascade. A drop that cannot be
    // honoured changes neither the board nor the dragged object, and plays nothing.
    void OnDrop(engine::PointerEventData& data) override;

    // Takes the tile's piece off the board with its points (GamePiece::DestroyPiece).
    void DestroyGamePiece();

    // Starts a merge onto this tile: marks it merging at once, slides the pieces of list onto it
    // and destroys them after 0.25 s, shows the puff (and "MergeSmall" unless the group is
    // levelSeven) at 0.25 s, raises the piece and ends the merge at 0.45 s, stars at 0.75 s.
    void MergeToPiece(const TileList& list);
    // Slides one rectangle to target (anchored coordinates) over time seconds, stepping at every
    // frame end, then destroys its piece; a piece removed on its way is left alone.
    engine::Routine MoveToPosition(engine::Vec3 target, float time,
                                   engine::Ref<engine::RectTransform> transformToMove);
    // Shows the puff and ends the merge 0.2 s later.
    void TriggerMagic();
    // Plays "MergeSmall".
    void PlayMergeSound();
    // Raises the piece, if it still exists, and always ends the merge.
    void MergingToFalse();
    // Puff on this tile, stars by the tile's piece 0.5 s later.
    void MagicEffect();
    // Puff on this tile, small stars 0.5 s later.
    void MagicEffectPowerup();
    // Stars by the tile's piece now: none for levelOne, super stars on an empty tile.
    void StarEffect();
    // Small stars now.
    void StarEffectPowerup();
    bool IsMerging() const { return isMerging; }

  private:
    void DropPowerup(engine::GameObject& dragged, Powerup& powerup);
    void DropSinglePiece(engine::GameObject& dragged, GamePiece& piece);
    void DropTwoPiece(engine::GameObject& dragged, GamePiece& piece, engine::GameObject& holder);
    // Makes this tile the parent of a piece and centres it on the tile.
    void TakePiece(engine::GameObject& obj, GamePiece& piece);
    void ShowPuff();
    void ShowStars(const engine::Prefab& stars);
};

}  // namespace Velmora::Tessaly
