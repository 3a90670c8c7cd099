// The piece generator: deals the piece on offer on the starting tile, and power-ups.
#pragma once

#include <vector>

#include "core/piece_value.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace Velmora::Tessaly {

class GameBoard;

using LevelList = std::vector<PieceValue>;

// Sits on "Canvas". On every fixed step it deals the next piece as soon as the starting tile
// holds only its two own children and no tile is merging, from the level list that the highest
// merged level selects. Every draw comes from the engine's seeded random source.
class GeneratePieces final : public engine::Component {
  public:
    // Cells dealt since the game began or the last Reset: +1 per single piece, +2 per two-cell
    // piece. Held by the game scene's GameSession, so a new scene starts from 0; 0 outside a game
    // scene.
    static int totalPieces();

    // The tile of the piece on offer: two children of its own, the piece on offer third.
    engine::Ref<engine::GameObject> startingTile;
    // The tile that receives a dealt power-up.
    engine::Ref<engine::GameObject> powerupTile;
    // Where single pieces and two-cell pieces are created.
    engine::Ref<engine::GameObject> singlePiecePos;
    engine::Ref<engine::GameObject> doublePiecePos;
    engine::Prefab gamePiecePrefab;
    engine::Prefab twoPieceGamePiecePrefab;
    // The power-up GeneratePowerup deals; its kind is part of the template.
    engine::Prefab powerupPrefab;
    // The image shown over the power-up tile when a power-up is dealt.
    engine::Prefab glowEffectPrefab;
    // Levels of the latest two-cell piece.
    int pieceOneValue = 0;
    int pieceTwoValue = -1;
    // The level list chosen by the latest deal.
    int allMergeLevelIndex = 0;
    // Times Reset has run since the scene loaded: one for every new game started in place.
    int resets = 0;
    engine::Ref<GameBoard> gameBoard;

    // The six weighted level lists; each entry is drawn with equal chance.
    const LevelList highestMergedLevelAchievedTwo;
    const LevelList highestMergedLevelAchievedThree;
    const LevelList highestMergedLevelAchievedFour;
    const LevelList highestMergedLevelAchievedFive;
    const LevelList highestMergedLevelAchievedSix;
    const LevelList highestMergedLevelAchievedSeven;
    // The six lists at indices 0 to 5, filled at start.
    std::vector<LevelList> allMergeLevels;

    GeneratePieces();

    // Publishes the generator: engine::Instance<GeneratePieces>().
    void Awake() override;
    // Finds the board and fills allMergeLevels.
    void Start() override;
    // The deal step.
    void FixedUpdate() override;

    // Deals the next piece if the starting tile is free and nothing merges; true when it dealt.
    bool DealStep();
    // The level list index for a highest merged level: 2..7 give 1..5 (7 as 6), else 0.
    static int MergeLevelIndexFor(int highestMergeLevelAchieved);
    // Sets pieceTwoValue to a level of source above pieceOneValue, with the source's weights.
    void DeterminePieceTwoValue(const LevelList& source, int pieceOneValue);
    // Starts the counts of a new game: totalPieces 0, pieceOneValue 0, pieceTwoValue -1, list 0.
    void Reset();
    // Deals powerupPrefab into the power-up tile under a glow; nothing while one is waiting.
    void GeneratePowerup();
    // Ends the glow: fades it out after 0.75 s and removes it 0.75 s later.
    engine::Routine FadeOut(engine::Ref<engine::GameObject> glow);

    // Deals a single piece of that level on the starting tile, as the deal step does: counts it
    // and tells it (GameEvents::PieceDealt: one box). Does not look whether a piece is already on
    // offer.
    engine::GameObject& DealSinglePiece(PieceValue value);
    // Deals a two-cell piece of those levels at turn 0, as the deal step does: counts two cells,
    // tells it (GameEvents::PieceDealt: the pair of boxes, turned back to 0).
    engine::GameObject& DealTwoPiece(PieceValue first, PieceValue second);

  private:
    void PutOnStartingTile(engine::GameObject& obj);
};

}  // namespace Velmora::Tessaly
