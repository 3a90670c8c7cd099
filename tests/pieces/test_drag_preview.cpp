// While a piece is dragged the board shows where it would land; a refused drop shakes on its way
// back; a finger holds the piece above itself and the tile under the piece takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pieces/drag_handler.h"
#include "pieces/drop_preview.h"
#include "pieces/powerup.h"
#include "platform/headless_backend.h"
#include "platform/instance.h"
#include "platform/widgets.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using PV = PieceValue;
using Cells = std::vector<BoardCoord>;

Cells Sorted(Cells cells) {
    std::sort(cells.begin(), cells.end(), [](BoardCoord a, BoardCoord b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return cells;
}

class DragPreview : public GameFixture {
  protected:
    // Presses on obj's centre and holds it over `to` (not released).
    void Hold(const engine::GameObject& obj, engine::Vec2 to) {
        engine::Vec2 from = CenterOf(obj);
        Press(from);
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            Move(from + (to - from) * (i / 4.0f));
            Frames(1);
        }
    }
    // The pictures of the marks shown now, each with the tile it lies over ("" off the board).
    int MarksShowing(const std::string& picture) const {
        int n = 0;
        engine::GameObject& preview = Object("DropPreview");
        for (int i = 0; i < preview.childCount(); ++i) {
            engine::GameObject& mark = *preview.GetChild(i);
            if (mark.activeSelf() && mark.GetComponent<engine::Image>()->sprite == picture)
                ++n;
        }
        return n;
    }
};

TEST_F(DragPreview, EachKindOfTargetIsMarkedAsTheDropWouldGo) {
    struct Case {
        const char* name;
        BoardRows board;
        int kind;  // 0 single levelOne, 1 pair levelTwo/levelThree by piece1, 2 ClearRow, 3 Bomb
        int taps;
        BoardCoord target;
        Cells take, refuse, merge, clear;
    };
    const Case cases[] = {
        {"free tile", {}, 0, 0, {2, 2}, {{2, 2}}, {}, {}, {}},
        {"occupied tile", {"..2.."}, 0, 0, {0, 2}, {}, {{0, 2}}, {}, {}},
        {"completes a group",
         {".....", ".1...", ".1..."},
         0,
         0,
         {3, 1},
         {{3, 1}},
         {},
         {{1, 1}, {2, 1}, {3, 1}},
         {}},
        {"pair fits", {}, 1, 0, {2, 2}, {{2, 2}, {2, 3}}, {}, {}, {}},
        {"pair off the board", {}, 1, 0, {2, 4}, {{2, 4}}, {{2, 5}}, {}, {}},
        {"pair's other cell occupied",
         {".....", ".....", " ...3"},
         1,
         1,
         {1, 4},
         {{1, 4}},
         {{2, 4}},
         {},
         {}},
        {"pair completes a group",
         {"...33"},
         1,
         3,
         {2, 4},
         {{1, 4}, {2, 4}},
         {},
         {{0, 3}, {0, 4}, {1, 4}},
         {}},
        {"row clearer's reach",
         {"1...."},
         2,
         0,
         {3, 2},
         {{3, 2}},
         {},
         {},
         {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {"bomb's reach in a corner",
         {},
         3,
         0,
         {0, 0},
         {{0, 0}},
         {},
         {},
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"power-up on a piece", {"1...."}, 2, 0, {0, 0}, {}, {{0, 0}}, {}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        if (!c.board.empty())
            session().totalPieces = PlaceBoard(c.board);
        engine::GameObject* grabbed;
        if (c.kind == 0) {
            grabbed = &OfferSingle(PV::levelOne).gameObject();
        } else if (c.kind == 1) {
            TwoPiece& pair = OfferPair(PV::levelTwo, PV::levelThree);
            Frames(1);
            for (int i = 0; i < c.taps; ++i)
                Tap(*pair.piece1);
            grabbed = pair.piece1.get();
        } else if (c.kind == 2) {
            generator().GeneratePowerup();
            grabbed = generator().powerupTile->GetChild(0);
            grabbed->GetComponent<Powerup>()->powerupType = PowerupType::ClearRow;
        } else {
            extra().AddBomb();
            grabbed = extra().holder->GetChild(0);
        }
        Frames(1);
        BoardRows before = Board();
        Hold(*grabbed, TileCentre(c.target.row, c.target.column));
        const DropForecast& shown = engine::Instance<DropPreview>()->shown();
        EXPECT_EQ(Sorted(shown.take), Sorted(c.take)) << c.name;
        EXPECT_EQ(Sorted(shown.refuse), Sorted(c.refuse)) << c.name;
        EXPECT_EQ(Sorted(shown.merge), Sorted(c.merge)) << c.name;
        EXPECT_EQ(Sorted(shown.clear), Sorted(c.clear)) << c.name;
        // A refusal is drawn as a cross wherever the piece could not go, and never as a take.
        const bool refused = !c.refuse.empty();
        EXPECT_EQ(MarksShowing("preview_refuse"),
                  static_cast<int>(refused ? c.take.size() + c.refuse.size() : 0))
            << c.name;
        EXPECT_EQ(MarksShowing("preview_take"), static_cast<int>(refused ? 0 : c.take.size()))
            << c.name;
        EXPECT_EQ(MarksShowing("preview_merge"), static_cast<int>(c.merge.size())) << c.name;
        EXPECT_EQ(MarksShowing("preview_clear"), static_cast<int>(c.clear.size())) << c.name;
        EXPECT_EQ(Board(), before) << c.name << ": a preview changes nothing";
        // The marks catch no hits: the drop still reaches the tile.
        audio().Clear();
        Release(TileCentre(c.target.row, c.target.column));
        Frames(1);
        EXPECT_EQ(MarksShowing("preview_take") + MarksShowing("preview_refuse"), 0)
            << c.name << ": gone when the drag ends";
        EXPECT_EQ(audio().played().empty(), refused) << c.name << ": the drop did what was shown";
    }
}

TEST_F(DragPreview, ARefusalIsDrawnOverTheDraggedPieceATakeUnderIt) {
    for (bool occupied : {false, true}) {
        SetUp();
        backend.SetScreenSize(540, 960);  // a quarter of the pixels to read back
        PlaceBoard({occupied ? "1...." : "....."});
        GamePiece& piece = OfferSingle(PV::levelTwo);
        Frames(1);
        piece.GetComponent<engine::Image>()->color = {1, 0, 0, 1};
        Hold(piece.gameObject(), TileCentre(0, 0));
        std::vector<uint8_t> rgba;
        engine::PaintFlat(*engine, 540, 960, rgba);
        engine::Vec2 at = TileCentre(0, 0);
        const uint8_t* p = &rgba[(static_cast<size_t>(at.y) * 540 + static_cast<size_t>(at.x)) * 4];
        const bool pieceOnTop = p[0] == 255 && p[1] == 0 && p[2] == 0;
        EXPECT_EQ(pieceOnTop, !occupied)
            << (occupied ? "the cross over the piece" : "the frame under the piece");
        Release(at);
        Frames(1);
    }
}

TEST_F(DragPreview, OffTheBoardNothingIsMarked) {
    GamePiece& piece = OfferSingle(PV::levelOne);
    Frames(1);
    Hold(piece.gameObject(), OffBoard());
    EXPECT_TRUE(engine::Instance<DropPreview>()->shown().take.empty());
    EXPECT_TRUE(engine::Instance<DropPreview>()->shown().refuse.empty());
    Release(OffBoard());
    Frames(1);
}

TEST_F(DragPreview, ARefusedDropShakesSilentlyOnItsWayBack) {
    PlaceBoard({"1...."});
    GamePiece& piece = OfferSingle(PV::levelTwo);
    Frames(1);
    engine::Vec3 start = piece.transform().position();
    audio().Clear();
    DragObject(piece.gameObject(), TileCentre(0, 0));
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(piece.transform().position().y, start.y) << "sideways only";
        widest = std::max(widest, std::abs(piece.transform().position().x - start.x));
        Frames(1);
    }
    EXPECT_GT(widest, 5.0f);
    EXPECT_LE(widest, DragHandler::kShakeAmplitude);
    EXPECT_EQ(piece.transform().position(), start);
    EXPECT_TRUE(audio().played().empty()) << "refused drops stay silent";
}

// The screen changes its size, or turns, while a piece is held (a phone's keyboard, a rotation,
// the window dragged): a piece that no tile takes returns to its slot as the slot lies now, single
// or pair, never to where the slot lay on the old screen.
TEST_F(DragPreview, APieceAlwaysReturnsToItsSlotWhenTheScreenChangesDuringTheDrag) {
    for (bool pair : {false, true}) {
        SetUp();
        engine::GameObject* grabbed = pair ? OfferPair(PV::levelOne, PV::levelTwo).piece1.get()
                                           : &OfferSingle(PV::levelOne).gameObject();
        Frames(1);
        engine::GameObject& moved = pair ? *grabbed->parent() : *grabbed;
        const engine::Vec2 slot = moved.transform().anchoredPosition;
        Hold(*grabbed, TileCentre(2, 2));
        backend.SetScreenSize(540, 700);  // smaller and wider than the screen the drag began on
        Frames(2);
        Release(OffBoard());
        Frames(40);  // past the shake
        EXPECT_NEAR(moved.transform().anchoredPosition.x, slot.x, 0.01f) << pair;
        EXPECT_NEAR(moved.transform().anchoredPosition.y, slot.y, 0.01f) << pair;
        const engine::Vec3 at = moved.transform().position();
        EXPECT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 700) << at.x << ", " << at.y;
        backend.SetScreenSize(1080, 1920);
    }
}

TEST_F(DragPreview, AFingerHoldsThePieceAboveItAndTheTileUnderThePieceTakesIt) {
    for (bool pair : {false, true}) {
        SetUp();
        engine::GameObject* grabbed;
        if (pair) {
            grabbed = OfferPair(PV::levelOne, PV::levelTwo).piece1.get();
        } else {
            grabbed = &OfferSingle(PV::levelOne).gameObject();
        }
        Frames(1);
        const char* name = pair ? "pair" : "single";
        engine::Vec2 finger = TileCentre(3, 1);
        engine::Vec2 from = CenterOf(*grabbed);
        engine->input().Press(from, 1, true);
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            engine->input().Move(from + (finger - from) * (i / 4.0f), 1, true);
            Frames(1);
        }
        engine::Vec2 held = CenterOf(*grabbed);
        EXPECT_NEAR(held.x, finger.x, 0.01f) << name;
        const float lift = held.y - finger.y;
        EXPECT_GT(lift, 0.5f * (TileCentre(2, 1).y - finger.y)) << name << ": above the finger";
        EXPECT_LT(lift, TileCentre(2, 1).y - finger.y) << name << ": less than a tile";
        // The piece is over (2, 1) once the finger is half a tile up: that tile is shown and takes
        // it.
        engine::Vec2 higher = finger + engine::Vec2{0, TileCentre(2, 1).y - finger.y - lift};
        engine->input().Move(higher, 1, true);
        Frames(1);
        EXPECT_EQ(engine::Instance<DropPreview>()->shown().take.front(), (BoardCoord{2, 1}))
            << name;
        engine->input().Release(higher, 1, true);
        Frames(1);
        ASSERT_TRUE(tile(2, 1).gamePiece) << name;
        EXPECT_EQ(&tile(2, 1).gamePiece->gameObject(), grabbed) << name;
    }
}

}  // namespace
}  // namespace Velmora::Tessaly
