// A tile: its look-up of the board and the animation of a merge onto it. The board's state stays
// in the tiles' fields; the animation only moves pictures and calls the pieces' operations at
// the times the merge defines.
#include "board/tile.h"

#include <algorithm>

#include "board/game_board.h"
#include "core/game_events.h"
#include "core/motion.h"
#include "core/sound_names.h"
#include "pieces/game_piece.h"
#include "platform/engine.h"

namespace Velmora::Tessaly {

void Tile::Start() {
    if (engine::GameObject* panel = engine::Find("GameBoardPanel"))
        gameBoard = panel->GetComponent<GameBoard>();
}

void Tile::DestroyGamePiece() {
    if (gamePiece)
        gamePiece->DestroyPiece();
}

void Tile::MergeToPiece(const TileList& list) {
    isMerging = true;
    bool topLevel = false;
    for (const engine::Ref<Tile>& t : list) {
        if (!t || !t->gamePiece)
            continue;
        GamePiece& piece = *t->gamePiece;
        // t keeps its reference; it reads as empty once the piece is destroyed.
        piece.gameObject().SetParent(&gameObject(), true);
        if (piece.pieceValue == PieceValue::levelSeven)
            topLevel = true;
        StartRoutine(MoveToPosition({0, 0, 0}, MERGE_TIME, &piece.transform()));
    }
    Invoke(&Tile::TriggerMagic, MERGE_TIME, "TriggerMagic");
    // A top-level merge is silent here; its sound comes with the clearing.
    if (!topLevel)
        Invoke(&Tile::PlayMergeSound, MERGE_TIME, "PlayMergeSound");
}

engine::Routine Tile::MoveToPosition(engine::Vec3 target, float time,
                                     engine::Ref<engine::RectTransform> transformToMove) {
    float elapsed = 0;
    engine::Vec2 start = transformToMove ? transformToMove->anchoredPosition : engine::Vec2{};
    while (elapsed <= time) {
        elapsed += engine::GetTime().deltaTime;
        if (transformToMove) {
            float f = std::clamp(elapsed / time, 0.0f, 1.0f);
            transformToMove->anchoredPosition = start + (target.xy() - start) * f;
        }
        co_await engine::WaitForEndOfFrame{};
    }
    // A piece a power-up cleared on its way has been credited by that clearing.
    if (transformToMove)
        if (auto* piece = transformToMove->gameObject().GetComponent<GamePiece>())
            piece->DestroyPiece();
}

void Tile::TriggerMagic() {
    MagicEffect();
    Invoke(&Tile::MergingToFalse, 0.2f, "MergingToFalse");
}

void Tile::PlayMergeSound() {
    engine::Emit(GameEvents::SoundWanted{SoundNames::NormalMerge});
}

void Tile::MergingToFalse() {
    if (gamePiece)
        gamePiece->IncreasePieceValue();
    // Also without a piece (a clearing took it during the merge): the cascade must go on.
    isMerging = false;
}

void Tile::ShowPuff() {
    if (ReducedMotion())
        return;
    if (!mergePoof)
        return;
    engine::GameObject& puff = engine::Instantiate(mergePoof, transform().position());
    puff.SetParent(&gameObject(), true);
    puff.transform().SetLocalPosition({0, 0, 0});
    puff.transform().localScale = {1, 1, 0};
    engine::Destroy(puff, 1.0f);
}

void Tile::MagicEffect() {
    ShowPuff();
    Invoke(&Tile::StarEffect, STAR_TIME, "StarEffect");
}

void Tile::MagicEffectPowerup() {
    ShowPuff();
    Invoke(&Tile::StarEffectPowerup, STAR_TIME, "StarEffectPowerup");
}

void Tile::ShowStars(const engine::Prefab& stars) {
    if (!stars || ReducedMotion())
        return;
    engine::GameObject& burst = engine::Instantiate(stars, transform().position());
    burst.SetParent(&gameObject(), true);
    burst.transform().SetLocalPosition({0, 0, 0});
    burst.transform().localScale = {1, 1, 1};
    burst.transform().SetLocalEulerAngles({0, 180, 180});
    engine::Destroy(burst, 3.0f);
}

void Tile::StarEffect() {
    if (!gamePiece) {
        ShowStars(superStars);
        return;
    }
    switch (gamePiece->pieceValue) {
        case PieceValue::levelOne:
            return;
        case PieceValue::levelTwo:
        case PieceValue::levelThree:
            ShowStars(smallStars);
            return;
        case PieceValue::levelFour:
        case PieceValue::levelFive:
        case PieceValue::levelSix:
            ShowStars(mediumStars);
            return;
        case PieceValue::levelSeven:
            ShowStars(largeStars);
            return;
    }
}

void Tile::StarEffectPowerup() {
    ShowStars(smallStars);
}

}  // namespace Velmora::Tessaly
