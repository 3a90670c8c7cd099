/*
 * Deals the next piece onto the starting tile and places power-ups on a tile of their own. Each
 * fixed step runs DealStep, which waits until the starting tile is free and the board has stopped
 * merging, then picks levels from a weighted list chosen by the highest merge so far. The count of
 * dealt cells lives in the GameSession, while the levels of the latest pair are kept here. Start
 * must run before anything is dealt, because it finds the board and fills the table of lists.
 */
#include "pieces/generate_pieces.h"

#include <algorithm>

#include "board/game_board.h"
#include "core/game_events.h"
#include "core/game_session.h"
#include "pieces/game_piece.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

namespace {

// Sets the game's count of dealt cells.
void SetTotalPieces(int count) {
    if (GameSession* session = engine::Instance<GameSession>())
        session->totalPieces = count;
}

// A list grouped by level in ascending order: counts[i] entries of level index i.
LevelList Weighted(std::initializer_list<int> counts) {
    // Weights are made by repetition: {3, 2} becomes three entries of index 0 and two of index 1,
    // so an even pick gives index 0 three times in five.
    LevelList list;
    int level = 0;
    for (int n : counts) {
        list.insert(list.end(), static_cast<size_t>(n), FromIndex(level));
        ++level;
    }
    return list;
}

constexpr int kTopLevel = ToIndex(PieceValue::levelSeven);

}  // namespace

// Each list adds one higher level. In the list for six, the counts add up to 56, so its highest
// level comes up once in 56 picks; in the list for seven, it is once in 77.
GeneratePieces::GeneratePieces()
    : highestMergedLevelAchievedTwo(Weighted({3, 2})),
      highestMergedLevelAchievedThree(Weighted({3, 2, 3})),
      highestMergedLevelAchievedFour(Weighted({3, 2, 2, 2})),
      highestMergedLevelAchievedFive(Weighted({2, 3, 4, 3, 3})),
      highestMergedLevelAchievedSix(Weighted({12, 12, 15, 12, 4, 1})),
      highestMergedLevelAchievedSeven(Weighted({15, 15, 15, 15, 12, 4, 1})) {}

// Without a GameSession the count reads as 0, and SetTotalPieces drops what it is given.
int GeneratePieces::totalPieces() {
    const GameSession* session = engine::Instance<GameSession>();
    return session ? session->totalPieces : 0;
}

void GeneratePieces::Awake() {
    engine::Publish(*this);
}

void GeneratePieces::Start() {
    if (engine::GameObject* panel = engine::Find("GameBoardPanel"))
        gameBoard = panel->GetComponent<GameBoard>();
    if (!gameBoard)
        engine::Log::Error("GeneratePieces: no GameBoard on \"GameBoardPanel\"; nothing is dealt");
    if (!startingTile)
        engine::Log::Error("GeneratePieces: the scene gives no starting tile; nothing is dealt");
    // The order must match the indexes that MergeLevelIndexFor returns.
    allMergeLevels = {highestMergedLevelAchievedTwo,  highestMergedLevelAchievedThree,
                      highestMergedLevelAchievedFour, highestMergedLevelAchievedFive,
                      highestMergedLevelAchievedSix,  highestMergedLevelAchievedSeven};
}

void GeneratePieces::FixedUpdate() {
    DealStep();
}

// From 2 to 6, the chosen list ends at the level index given: 3 returns index 2, whose list holds
// level indexes 0 to 3. Values without a case of their own, such as 0 and 1, use the first list.
int GeneratePieces::MergeLevelIndexFor(int highest) {
    switch (highest) {
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        case 5:
            return 4;
        case 6:
        case 7:
            return 5;
        default:
            return 0;
    }
}

bool GeneratePieces::DealStep() {
    if (!startingTile || !gameBoard || allMergeLevels.empty())
        return false;
    // The starting tile has two children of its own, and a dealt piece or holder becomes the
    // third. Adding or removing a fixed child in the scene would stop the dealing unless this
    // number changes too, along with the child index in ExtraManager::KillOneBox.
    if (startingTile->childCount() != 2)
        return false;  // a piece is on offer
    // The next piece waits for every merge, so that it comes from the level that merge reached.
    if (gameBoard->AreTilesMerging())
        return false;
    allMergeLevelIndex = MergeLevelIndexFor(gameBoard->highestMergeLevelAchieved);
    const LevelList& levels = allMergeLevels[static_cast<size_t>(allMergeLevelIndex)];
    engine::Random& rng = engine::Rng();
    float r = rng.Value();
    // A value above 0.5 gives a single piece. At 0.5 or below a pair is dealt, but only if the
    // board has room for one; the board is searched for room only in that case.
    if (r > 0.5f || !gameBoard->CheckForDoubleSpace()) {
        int k = rng.Range(0, static_cast<int>(levels.size()));
        DealSinglePiece(levels[static_cast<size_t>(k)]);
        return true;
    }
    // The first cell is never of the highest merged level nor the top level, so the second cell
    // always finds a higher level in the same list.
    int highest = gameBoard->highestMergeLevelAchieved;
    // Draws again until the level is allowed. With a highest merge of 3, the list holds indexes 0
    // to 3 and the first cell ends up as 0, 1 or 2, which leaves 3 as a possible second cell.
    do {
        int k = rng.Range(0, static_cast<int>(levels.size()));
        pieceOneValue = ToIndex(levels[static_cast<size_t>(k)]);
    } while (pieceOneValue == highest || pieceOneValue == kTopLevel);
    DeterminePieceTwoValue(levels, pieceOneValue);
    DealTwoPiece(FromIndex(pieceOneValue), FromIndex(pieceTwoValue));
    return true;
}

// Falls back to the starting tile's position when no separate position is set; startingTile itself
// must be present, since the piece is put on it at the end.
engine::GameObject& GeneratePieces::DealSinglePiece(PieceValue value) {
    engine::Vec3 at = singlePiecePos ? singlePiecePos->transform().position()
                                     : startingTile->transform().position();
    engine::GameObject& obj = engine::Instantiate(gamePiecePrefab, at);
    if (GamePiece* piece = obj.GetComponent<GamePiece>())
        piece->InitialPieceValue(value);
    // The count is raised before the event, so listeners read the new total. The piece joins the
    // starting tile only after the event, so they can't find it there yet.
    SetTotalPieces(totalPieces() + 1);
    engine::Emit(GameEvents::PieceDealt{false});
    PutOnStartingTile(obj);
    return obj;
}

engine::GameObject& GeneratePieces::DealTwoPiece(PieceValue first, PieceValue second) {
    engine::Vec3 at = doublePiecePos ? doublePiecePos->transform().position()
                                     : startingTile->transform().position();
    engine::GameObject& holder = engine::Instantiate(twoPieceGamePiecePrefab, at);
    // DealStep has already set both values, but a direct caller has not; setting them here keeps
    // them in line with the pair that was dealt.
    pieceOneValue = ToIndex(first);
    pieceTwoValue = ToIndex(second);
    if (TwoPiece* two = holder.GetComponent<TwoPiece>()) {
        if (two->piece1)
            if (GamePiece* p = two->piece1->GetComponent<GamePiece>())
                p->InitialPieceValue(first);
        if (two->piece2)
            if (GamePiece* p = two->piece2->GetComponent<GamePiece>())
                p->InitialPieceValue(second);
    }
    // Counts cells, not deals, so a pair adds 2.
    SetTotalPieces(totalPieces() + 2);
    engine::Emit(GameEvents::PieceDealt{true});
    PutOnStartingTile(holder);
    return holder;
}

void GeneratePieces::PutOnStartingTile(engine::GameObject& obj) {
    obj.SetParent(startingTile.get(), true);
    // Set after the change of parent, so that the piece has this scale relative to the starting
    // tile, whatever its scale was before.
    obj.transform().localScale = {1, 1, 0};
}

// Keeps repeated entries, so the weights still hold among the higher levels. From 0,0,0,1,1,2,2,2
// and a first value of 0, the choice is among 1,1,2,2,2, and index 2 comes up three times in five.
void GeneratePieces::DeterminePieceTwoValue(const LevelList& source, int firstValue) {
    LevelList higher;
    std::copy_if(source.begin(), source.end(), std::back_inserter(higher),
                 [firstValue](PieceValue v) { return ToIndex(v) > firstValue; });
    if (higher.empty()) {
        // The deal step never asks for this; a caller that does gets no second level.
        engine::Log::Error("GeneratePieces: no level above " + std::to_string(firstValue) +
                           " in the list");
        // The pair then has two equal cells, which still gives a valid level to show.
        pieceTwoValue = firstValue;
        return;
    }
    int j = engine::Rng().Range(0, static_cast<int>(higher.size()));
    pieceTwoValue = ToIndex(higher[static_cast<size_t>(j)]);
}

// Resets only the numbers; a piece that lies on the starting tile stays there, and DealStep goes
// on waiting for it.
void GeneratePieces::Reset() {
    SetTotalPieces(0);
    pieceOneValue = 0;
    pieceTwoValue = -1;
    allMergeLevelIndex = 0;
    ++resets;
}

void GeneratePieces::GeneratePowerup() {
    if (!powerupTile || powerupTile->childCount() > 0)
        return;  // a power-up is still waiting
    engine::Vec3 at = powerupTile->transform().position();
    if (glowEffectPrefab) {
        engine::GameObject& glow = engine::Instantiate(glowEffectPrefab, at);
        // Beside the tile rather than on it, so the tile's only child is the power-up.
        glow.SetParent(powerupTile->parent(), true);
        glow.transform().SetPosition(at);
        glow.transform().localScale = {1, 1, 0};
        if (auto* image = glow.GetComponent<engine::Image>())
            image->CrossFadeAlpha(192.0f, 0.5f, true);
        // The routine takes its own reference by value, so it doesn't depend on the local
        // variable, which is gone by the time the wait ends.
        StartRoutine(FadeOut(&glow));
    }
    if (!powerupPrefab)
        return;
    engine::GameObject& powerup = engine::Instantiate(powerupPrefab, at);
    powerup.SetParent(powerupTile.get(), true);
    powerup.transform().localScale = {1, 1, 0};
}

// The wait of 0.75 seconds outlasts the first fade of 0.5. The glow may have been destroyed
// meanwhile, so it is checked again before use.
engine::Routine GeneratePieces::FadeOut(engine::Ref<engine::GameObject> glow) {
    co_await engine::WaitForSeconds{0.75f};
    if (!glow)
        co_return;
    if (auto* image = glow->GetComponent<engine::Image>())
        image->CrossFadeAlpha(1.0f, 0.5f, true);
    // The delay is longer than the 0.5 second fade started above, so that fade can finish first;
    // the glow lasts about 1.5 seconds in all.
    engine::Destroy(glow, 0.75f);
}

}  // namespace Velmora::Tessaly
