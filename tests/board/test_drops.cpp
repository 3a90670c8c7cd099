// Drops on tiles through real pointer input: single pieces, two-cell pieces in every turn with
// their stamps, power-ups, and every refusal leaving board and piece as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_stats.h"
#include "flow/ui_manager.h"
#include "pieces/drag_handler.h"
#include "pieces/powerup.h"
#include "platform/headless_backend.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"
#include "scenes/piece_templates.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using PV = PieceValue;

class Drops : public GameFixture {
  protected:
    // Taps the pair's first cell n times.
    void Turn(TwoPiece& pair, int taps) {
        for (int i = 0; i < taps; ++i)
            Tap(*pair.piece1);
    }
};

TEST_F(Drops, ASinglePieceLandsIsStampedAndStartsNoMergeAlone) {
    GamePiece& piece = OfferSingle(PV::levelOne);
    DragObject(piece.gameObject(), TileCentre(1, 3));
    EXPECT_EQ(tile(1, 3).gamePiece.get(), &piece);
    EXPECT_EQ(piece.gameObject().parent(), &tile(1, 3).gameObject());
    EXPECT_EQ(CenterOf(piece.gameObject()), TileCentre(1, 3));
    EXPECT_FALSE(piece.isGamePieceDraggable());
    EXPECT_EQ(piece.idNum, GeneratePieces::totalPieces());
    EXPECT_EQ(audio().Count("GamePieceDropped"), 1);
    EXPECT_FALSE(board().AreTilesMerging());
    EXPECT_EQ(Board(), Padded({".....", "...1."}));
}

struct TurnCase {
    int taps;  // 0, 1, 2, 3 taps: turn 0, 270, 180, 90
    bool dragPiece1;
    int otherRow, otherColumn;  // where the other cell lands when the dragged one lands on (2, 2)
};

// The turn table of the two-cell piece, rows growing downward.
const TurnCase kTurnCases[] = {
    {0, true, 2, 3}, {0, false, 2, 1},  // turn 0: piece2 right of piece1
    {1, true, 3, 2}, {1, false, 1, 2},  // turn 270: piece2 below piece1
    {2, true, 2, 1}, {2, false, 2, 3},  // turn 180: piece2 left of piece1
    {3, true, 1, 2}, {3, false, 3, 2},  // turn 90: piece2 above piece1
};

TEST_F(Drops, TheOtherCellGoesWhereTheHoldersTurnPoints) {
    for (const TurnCase& c : kTurnCases) {
        SetUp();
        TwoPiece& pair = OfferPair(PV::levelOne, PV::levelTwo);
        Frames(1);
        Turn(pair, c.taps);
        engine::GameObject& dragged = c.dragPiece1 ? *pair.piece1 : *pair.piece2;
        engine::GameObject& other = c.dragPiece1 ? *pair.piece2 : *pair.piece1;
        // The holder is gone once the drop's frame ends; its cells live on.
        engine::Ref<engine::GameObject> holder = &pair.gameObject();
        DragObject(dragged, TileCentre(2, 2));
        std::string name = "taps " + std::to_string(c.taps) +
                           (c.dragPiece1 ? ", piece1 dragged" : ", piece2 dragged");
        EXPECT_EQ(tile(2, 2).gamePiece.get(), dragged.GetComponent<GamePiece>()) << name;
        EXPECT_EQ(tile(c.otherRow, c.otherColumn).gamePiece.get(), other.GetComponent<GamePiece>())
            << name;
        EXPECT_EQ(CenterOf(other), TileCentre(c.otherRow, c.otherColumn)) << name;
        EXPECT_EQ(audio().Count("GamePieceDropped"), 1) << name;
        Frames(1);
        EXPECT_FALSE(holder) << name << ": the holder is gone";
        int filled = 0;
        for (const std::string& line : Board())
            filled += static_cast<int>(line.size()) -
                      static_cast<int>(std::count(line.begin(), line.end(), '.'));
        EXPECT_EQ(filled, 2) << name;
    }
}

struct StampCase {
    bool dragPiece1;
    PV a, b;       // levels of piece1 and piece2
    int id1, id2;  // stamps as N minus this
};

const StampCase kStampCases[] = {
    {true, PV::levelThree, PV::levelOne, 0, 1},   // piece1 dragged, a > b
    {true, PV::levelOne, PV::levelThree, 1, 0},   // piece1 dragged, a < b
    {true, PV::levelTwo, PV::levelTwo, 1, 0},     // piece1 dragged, a = b
    {false, PV::levelOne, PV::levelThree, 0, 1},  // piece2 dragged, a < b
    {false, PV::levelThree, PV::levelOne, 1, 0},  // piece2 dragged, a > b
    {false, PV::levelTwo, PV::levelTwo, 1, 0},    // piece2 dragged, a = b
};

TEST_F(Drops, BothCellsAreStampedByTheStampTable) {
    for (const StampCase& c : kStampCases) {
        SetUp();
        TwoPiece& pair = OfferPair(c.a, c.b);
        int n = GeneratePieces::totalPieces();
        GamePiece& first = *pair.piece1->GetComponent<GamePiece>();
        GamePiece& second = *pair.piece2->GetComponent<GamePiece>();
        // The holder is gone once the drop's frame ends; its cells live on.
        DragObject(c.dragPiece1 ? first.gameObject() : second.gameObject(), TileCentre(3, 2));
        std::string name = std::string(c.dragPiece1 ? "piece1" : "piece2") + " dragged, levels " +
                           std::to_string(LevelNumber(c.a)) + "/" +
                           std::to_string(LevelNumber(c.b));
        EXPECT_EQ(first.idNum, n - c.id1) << name;
        EXPECT_EQ(second.idNum, n - c.id2) << name;
    }
}

TEST_F(Drops, ADroppedCellCompletingAGroupReceivesTheMerge) {
    // Stamps of earlier placements lie below the count of dealt cells, as in play.
    session().totalPieces = PlaceBoard({".....", ".....", "22..."});
    engine::GameObject& cell = *OfferPair(PV::levelTwo, PV::levelThree).piece1;
    DragObject(cell, TileCentre(2, 2));  // piece2 goes to (2, 3)
    Seconds(1);
    EXPECT_EQ(Board(), Padded({".....", ".....", "..33."}));
}

// What every refusal must leave as it was.
struct Snapshot {
    BoardRows board;
    engine::GameObject* parent;
    engine::Vec3 position;
    engine::Vec2 pivot;
};

Snapshot Take(const BoardRows& board, engine::GameObject& moved) {
    return {board, moved.parent(), moved.transform().position(), moved.transform().pivot};
}

void ExpectUnchanged(const Snapshot& before, engine::GameObject& moved, const std::string& name) {
    EXPECT_EQ(moved.parent(), before.parent) << name;
    EXPECT_EQ(moved.transform().position(), before.position) << name << ": back at its start";
    EXPECT_EQ(moved.transform().pivot, (engine::Vec2{0.5f, 0.5f})) << name << ": pivot centred";
    EXPECT_EQ(moved.transform().anchorMin, (engine::Vec2{0.5f, 0.5f})) << name;
}

TEST_F(Drops, RefusedDropsChangeNothingAndThePieceReturnsToItsStart) {
    struct Refusal {
        const char* name;
        int taps;
        bool pair, dragPiece1;
        bool offBoard;
        int row, column;
    };
    const Refusal refusals[] = {
        {"single piece on an occupied tile", 0, false, true, false, 0, 0},
        {"single piece off the board", 0, false, true, true, 0, 0},
        {"pair onto an occupied tile", 0, true, true, false, 0, 0},
        {"pair whose other cell lands on a piece", 0, true, false, false, 0, 1},
        {"turn 0, piece1 onto column 4", 0, true, true, false, 2, 4},
        {"turn 270, piece2 onto row 0", 1, true, false, false, 0, 3},
        {"pair off the board", 2, true, true, true, 0, 0},
    };
    for (const Refusal& r : refusals) {
        SetUp();
        PlaceBoard({"1...."});
        engine::GameObject* moved;
        engine::GameObject* grabbed;
        if (r.pair) {
            TwoPiece& pair = OfferPair(PV::levelTwo, PV::levelThree);
            Frames(1);
            Turn(pair, r.taps);
            moved = &pair.gameObject();
            grabbed = r.dragPiece1 ? pair.piece1.get() : pair.piece2.get();
        } else {
            moved = grabbed = &OfferSingle(PV::levelTwo).gameObject();
            Frames(1);
        }
        audio().Clear();
        Snapshot before = Take(Board(), *moved);
        engine::Vec2 to = r.offBoard ? OffBoard() : TileCentre(r.row, r.column);
        DragObject(*grabbed, to);
        Seconds(DragHandler::kShakeSeconds);  // it shakes on the way back
        EXPECT_EQ(Board(), before.board) << r.name;
        EXPECT_EQ(audio().Count("GamePieceDropped"), 0) << r.name;
        ExpectUnchanged(before, *moved, r.name);
        EXPECT_EQ(Offer(), moved) << r.name << ": still on offer";
        EXPECT_FALSE(DragHandler::gameObjectBeingDragged()) << r.name;
    }
}

// The centre of the pixels painted exactly in colour, from the headless read-back.
engine::Vec2 PaintedCentre(engine::Engine& e, const engine::Color& colour) {
    const int w = e.backend().ScreenWidth(), h = e.backend().ScreenHeight();
    std::vector<uint8_t> rgba;
    engine::PaintFlat(e, w, h, rgba);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            if (p[0] == byte(colour.r) && p[1] == byte(colour.g) && p[2] == byte(colour.b)) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    if (n == 0)
        return {-1, -1};
    return {static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

TEST_F(Drops, EachCellOfADraggedPairLandsOnTheTileWhereItIsDrawn) {
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    for (const TurnCase& c : kTurnCases) {
        SetUp();
        backend.SetScreenSize(540, 960);  // a quarter of the pixels to read back
        TwoPiece& pair = OfferPair(PV::levelOne, PV::levelTwo);
        Frames(1);
        Turn(pair, c.taps);
        pair.piece1->GetComponent<engine::Image>()->color = red;
        pair.piece2->GetComponent<engine::Image>()->color = blue;
        engine::GameObject& dragged = c.dragPiece1 ? *pair.piece1 : *pair.piece2;
        std::string name = "taps " + std::to_string(c.taps) +
                           (c.dragPiece1 ? ", piece1 grabbed" : ", piece2 grabbed");
        // Grabbed off its centre, held a few pixels beside the centre of (2, 2).
        engine::Vec2 pointer = TileCentre(2, 2) + engine::Vec2{7, -5};
        Press(CenterOf(dragged) + engine::Vec2{12, 9});
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            Move(CenterOf(dragged) + (pointer - CenterOf(dragged)) * (i / 4.0f));
            Frames(1);
        }
        Move(pointer);
        Frames(1);
        engine::Vec2 drawn1 = PaintedCentre(*engine, red), drawn2 = PaintedCentre(*engine, blue);
        engine::Vec2 grabbedDrawn = c.dragPiece1 ? drawn1 : drawn2;
        engine::Vec2 otherDrawn = c.dragPiece1 ? drawn2 : drawn1;
        EXPECT_NEAR(grabbedDrawn.x, pointer.x, 1.0f) << name << ": grabbed cell under the pointer";
        EXPECT_NEAR(grabbedDrawn.y, pointer.y, 1.0f) << name;
        Release(pointer);
        Frames(1);
        ASSERT_TRUE(tile(2, 2).gamePiece) << name;
        EXPECT_EQ(&tile(2, 2).gamePiece->gameObject(), &dragged) << name;
        // The other cell lands on the tile it was drawn over.
        Tile& other = tile(c.otherRow, c.otherColumn);
        EXPECT_TRUE(other.transform().ContainsScreenPoint(otherDrawn)) << name;
        EXPECT_TRUE(other.gamePiece) << name;
    }
}

TEST_F(Drops, APressBetweenThePairsCellsGrabsTheNearerOne) {
    // The cells are a little smaller than their half of the holder: the narrow gap between them
    // is where a player most often puts a finger or the mouse.
    for (const TurnCase& c : kTurnCases) {
        SetUp();
        TwoPiece& pair = OfferPair(PV::levelOne, PV::levelTwo);
        Frames(1);
        Turn(pair, c.taps);
        engine::GameObject& nearer = c.dragPiece1 ? *pair.piece1 : *pair.piece2;
        engine::GameObject& other = c.dragPiece1 ? *pair.piece2 : *pair.piece1;
        std::string name = "taps " + std::to_string(c.taps) +
                           (c.dragPiece1 ? ", nearer piece1" : ", nearer piece2");
        engine::Vec2 middle = CenterOf(pair.gameObject());
        engine::Vec2 toward = CenterOf(nearer) - middle;
        engine::Vec2 from = middle + toward * (2 / toward.Length());
        ASSERT_FALSE(nearer.transform().ContainsScreenPoint(from)) << name << ": not in the gap";
        Drag(from, TileCentre(2, 2), 6);
        Frames(1);
        EXPECT_EQ(tile(2, 2).gamePiece.get(), nearer.GetComponent<GamePiece>()) << name;
        EXPECT_EQ(tile(c.otherRow, c.otherColumn).gamePiece.get(), other.GetComponent<GamePiece>())
            << name;
    }
}

TEST_F(Drops, AFailedPairDropReturnsTheHolderToItsStartPivotCentred) {
    for (bool right : {false, true}) {
        SetUp();
        TwoPiece& pair = OfferPair(PV::levelOne, PV::levelTwo);
        Frames(1);
        engine::GameObject& holder = pair.gameObject();
        engine::Vec3 start = holder.transform().position();
        engine::GameObject& grabbed = right ? *pair.piece2 : *pair.piece1;
        engine::Vec2 from = CenterOf(grabbed);
        engine::Vec2 to = from + engine::Vec2{40, 150};  // below the board
        Press(from);
        Frames(1);
        Move(to);
        Frames(1);
        const char* name = right ? "piece2 grabbed" : "piece1 grabbed";
        EXPECT_EQ(holder.transform().pivot, (engine::Vec2{right ? 0.75f : 0.25f, 0.5f})) << name;
        EXPECT_EQ(CenterOf(grabbed), to) << name << ": the grabbed cell's centre";
        EXPECT_FALSE(holder.GetComponent<engine::HitTestSwitch>()->blocksHits) << name;
        Release(to);
        Frames(1);
        EXPECT_EQ(holder.transform().pivot, (engine::Vec2{0.5f, 0.5f})) << name;
        Seconds(DragHandler::kShakeSeconds);  // it shakes on the way back
        EXPECT_EQ(holder.transform().position(), start) << name;
        EXPECT_TRUE(holder.GetComponent<engine::HitTestSwitch>()->blocksHits) << name;
    }
}

TEST_F(Drops, ACellThatIsNeitherOfItsHoldersCellsIsRefused) {
    TwoPiece& pair = OfferPair(PV::levelOne, PV::levelTwo);
    Frames(1);
    engine::GameObject& cell = *pair.piece2;
    pair.piece2 = pair.piece1;  // the holder no longer names this cell
    DragObject(cell, TileCentre(2, 2));
    Frames(1);
    EXPECT_EQ(Board(), Padded({}));
    EXPECT_EQ(audio().Count("GamePieceDropped"), 0);
    EXPECT_EQ(cell.parent(), &pair.gameObject());
}

TEST_F(Drops, FourTapsTurnThePairAndItsBoxesBackToZeroWithASoundEachTime) {
    TwoPiece& pair = OfferPair(PV::levelOne, PV::levelTwo);
    Frames(1);
    engine::GameObject& boxes = *engine::Instance<UIManager>()->boxHolder;
    EXPECT_TRUE(boxes.activeSelf());
    const float turns[] = {270, 180, 90, 0};
    for (int i = 0; i < 4; ++i) {
        Tap(i % 2 ? *pair.piece2 : *pair.piece1);
        EXPECT_NEAR(pair.gameObject().transform().localRotationZ(), turns[i], 1e-3) << i + 1;
        EXPECT_NEAR(boxes.transform().localRotationZ(), turns[i], 1e-3) << i + 1;
        EXPECT_NEAR(pair.piece1->transform().rotationZ(), 0, 1e-3) << "cells stay upright";
        EXPECT_EQ(audio().Count("GamePieceRotate"), i + 1);
    }
}

TEST_F(Drops, TappingASinglePieceOrAPowerupTurnsNothing) {
    GamePiece& piece = OfferSingle(PV::levelOne);
    generator().GeneratePowerup();
    Frames(1);
    Tap(piece.gameObject());
    Tap(*generator().powerupTile->GetChild(0));
    EXPECT_EQ(audio().Count("GamePieceRotate"), 0);
    EXPECT_EQ(piece.transform().localRotationZ(), 0);
}

TEST_F(Drops, APlacedPieceDoesNotMove) {
    GamePiece& piece = OfferSingle(PV::levelOne);
    DragObject(piece.gameObject(), TileCentre(4, 0));
    // Its own switch stays off, so a press on it reaches the tile, which has nothing to drag.
    DragObject(piece.gameObject(), TileCentre(0, 4));
    EXPECT_EQ(tile(4, 0).gamePiece.get(), &piece);
    EXPECT_EQ(CenterOf(piece.gameObject()), TileCentre(4, 0));
}

TEST_F(Drops, APowerupClearsLeavesThePowerupTileAndStartsNoScan) {
    PlaceBoard({".....", ".....", ".....", "1211."});
    generator().powerupPrefab = PowerupTemplate(PowerupType::ClearRow);
    generator().GeneratePowerup();
    Frames(1);
    engine::GameObject& powerup = *generator().powerupTile->GetChild(0);
    engine::Ref<Powerup> kind = powerup.GetComponent<Powerup>();
    int before = GameStats::Instance().playerScore;
    DragObject(powerup, TileCentre(3, 4));
    EXPECT_EQ(audio().Count("PowerUpSmall"), 1);
    EXPECT_FALSE(kind) << "the power-up is used up";
    Frames(1);
    EXPECT_EQ(Board(), Padded({}));
    EXPECT_EQ(GameStats::Instance().playerScore - before, 50);
    EXPECT_EQ(generator().powerupTile->childCount(), 0);
    EXPECT_FALSE(board().AreTilesMerging());
}

TEST_F(Drops, TheWaitingBombClearsItsBlockAndTheNextOneWaits) {
    PlaceBoard({"111..", "1.1..", "111.."}, 1);
    extra().AddBomb();
    extra().AddBomb();
    Frames(1);
    engine::GameObject& bomb = *extra().holder->GetChild(0);
    DragObject(bomb, TileCentre(1, 1));
    EXPECT_EQ(audio().Count("PowerUpBig"), 1);
    EXPECT_EQ(extra().bombNum, 1);
    EXPECT_EQ(extra().bombNumTxt->text, "x1");
    Frames(1);
    EXPECT_EQ(Board(), Padded({}));
    ASSERT_EQ(extra().holder->childCount(), 1);
    EXPECT_NE(extra().holder->GetChild(0), &bomb);

    // Off the board the next bomb goes back to its holder and the stock stays.
    engine::GameObject& next = *extra().holder->GetChild(0);
    engine::Vec3 home = next.transform().position();
    Frames(1);
    DragObject(next, OffBoard());
    Seconds(DragHandler::kShakeSeconds);  // it shakes on the way back
    EXPECT_EQ(next.parent(), extra().holder.get());
    EXPECT_EQ(next.transform().position(), home);
    EXPECT_EQ(extra().bombNum, 1);
}

// A bomb dealt into the power-up tile is not the stock's: it clears its block and leaves the
// stock as it was, rather than taking it to -1 (which showed "x-1" and a free bomb in the holder).
TEST_F(Drops, ABombFromThePowerupTileLeavesTheStockAlone) {
    PlaceBoard({".....", ".1...", "....."});
    generator().powerupPrefab = PowerupTemplate(PowerupType::Bomb);
    generator().GeneratePowerup();
    Frames(1);
    DragObject(*generator().powerupTile->GetChild(0), TileCentre(1, 2));
    Frames(1);
    EXPECT_EQ(Board(), Padded({}));
    EXPECT_EQ(audio().Count("PowerUpBig"), 1);
    EXPECT_EQ(extra().bombNum, 0);
    EXPECT_EQ(extra().holder->childCount(), 0) << "no bomb waits for an empty stock";
}

// On a screen smaller than the canvas's design, a piece the fixture places is the size of its tile
// as a dealt piece is: it was three times too large on a 360 x 640 screen and caught the drops
// meant for its neighbours.
class SmallScreenDrops : public GameFixture {
  protected:
    SmallScreenDrops() { backend.SetScreenSize(360, 640); }
};

TEST_F(SmallScreenDrops, APlacedPieceLeavesItsNeighboursToTheirDrops) {
    PlaceBoard({"1...."});
    GamePiece& piece = OfferSingle(PV::levelTwo);
    Frames(1);
    DragObject(piece.gameObject(), TileCentre(0, 1));
    EXPECT_EQ(tile(0, 1).gamePiece.get(), &piece);
    auto placed = tile(0, 0).gamePiece->gameObject().transform().GetWorldCorners();
    auto own = tile(0, 0).gameObject().transform().GetWorldCorners();
    EXPECT_LE(placed[2].x - placed[0].x, own[2].x - own[0].x + 1);
}

}  // namespace
}  // namespace Velmora::Tessaly
