// The game in windows of every shape: a portrait window is covered whole; a wider one shows the
// game as a centred portrait column with the backdrop beside it, and one wider than tall puts the
// board beside the controls on a canvas of 16:9 at most; nothing overlaps the board and a drop
// still lands where the pointer is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rect_transform.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

Box BoundsOf(const engine::GameObject& obj) {
    auto c = obj.transform().GetWorldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto& p : c) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

using WindowShapes = GameFixture;

TEST_F(WindowShapes, EveryShapeShowsTheWholeGameWithNothingOverTheBoard) {
    struct Shape {
        const char* name;
        int w, h;
        float shape;  // of a centred canvas, narrower than the window; 0: the whole width
    };
    constexpr float kColumn = 1080.0f / 1920, kSideBySide = 1920.0f / 1080;
    const Shape shapes[] = {
        {"portrait", 1080, 1920, 0},
        {"tall phone", 1080, 2340, 0},
        {"square", 1000, 1000, kColumn},
        {"landscape", 1920, 1080, 0},
        {"phone landscape", 2532, 1170, kSideBySide},
        {"tiny portrait", 180, 320, 0},
        {"tiny landscape", 320, 180, 0},
    };
    const char* around[] = {"BestBadge", "ScoreText", "OptionsButton",
                            "TrashTool", "BombTool",  "StartingTile"};
    for (const Shape& s : shapes) {
        SetUp();
        backend.SetScreenSize(s.w, s.h);
        Frames(2);
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        const float tol = std::max(1.0f, w / 500);
        Box canvas = BoundsOf(Object("Canvas"));
        EXPECT_NEAR((canvas.left + canvas.right) / 2, w / 2, tol) << s.name << ": centred";
        EXPECT_NEAR(canvas.top - canvas.bottom, h, tol) << s.name << ": the whole height";
        if (s.shape > 0) {
            EXPECT_NEAR((canvas.right - canvas.left) / (canvas.top - canvas.bottom), s.shape, 0.01f)
                << s.name << ": a centred canvas of its shape";
        } else {
            EXPECT_NEAR(canvas.right - canvas.left, w, tol) << s.name << ": the whole width";
        }
        Box backdrop = BoundsOf(Object("BackdropPicture"));
        EXPECT_LE(backdrop.left, 0.5f) << s.name << ": the backdrop fills the window";
        EXPECT_GE(backdrop.right, w - 0.5f) << s.name;
        EXPECT_LE(backdrop.bottom, 0.5f) << s.name;
        EXPECT_GE(backdrop.top, h - 0.5f) << s.name;

        Box board = BoundsOf(Object("GameBoardPanel"));
        for (const char* name : around) {
            Box b = BoundsOf(Object(name));
            EXPECT_FALSE(b.Overlaps(board)) << s.name << ": " << name << " over the board";
            EXPECT_GE(b.left, -tol) << s.name << ": " << name << " on screen";
            EXPECT_LE(b.right, w + tol) << s.name << ": " << name << " on screen";
            EXPECT_GE(b.bottom, -tol) << s.name << ": " << name << " on screen";
            EXPECT_LE(b.top, h + tol) << s.name << ": " << name << " on screen";
        }

        // The pointer still finds the tiles: a piece dragged to (1, 3) lands there.
        GamePiece& piece = OfferSingle(PieceValue::levelOne);
        Frames(1);
        DragObject(piece.gameObject(), TileCentre(1, 3));
        EXPECT_EQ(tile(1, 3).gamePiece.get(), &piece) << s.name;
    }
}

}  // namespace
}  // namespace Velmora::Tessaly
