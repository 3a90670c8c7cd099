// Nothing drawn overlaps a control or the piece on offer, at every window shape the game is
// played in (portrait, a tall phone, square, landscape, tiny, maximised), with a single piece, a
// pair lying flat or standing on end, and a hint showing: the controls' and the offer's
// rectangles are compared pairwise, and each lies on the screen. On a window wider than tall the
// board stands beside the controls, and its tiles are as large as on the same window turned
// upright.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/hints.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

struct Box {
    std::string name;
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const {
        return left < o.right - 0.5f && o.left < right - 0.5f && bottom < o.top - 0.5f &&
               o.bottom < top - 0.5f;
    }
};

Box BoundsOf(const engine::GameObject& obj, std::string name) {
    auto c = obj.transform().GetWorldCorners();
    Box b{std::move(name), c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto& p : c) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

class LayoutOverlap : public GameFixture {
  protected:
    // The controls of the game screen, the offer's cells and the hint's bubble.
    std::vector<Box> Shown() {
        std::vector<Box> boxes;
        for (const char* name :
             {"OptionsButton", "TrashButton", "BombButton", "UndoButton", "UndoLabel",
              "PowerupTile", "BestBadge", "ScoreText", "DeleteTxt", "BombTxt", "GameBoardPanel"})
            boxes.push_back(BoundsOf(Object(name), name));
        engine::GameObject* offer = Offer();
        if (offer && offer->GetComponent<TwoPiece>()) {
            TwoPiece& pair = *offer->GetComponent<TwoPiece>();
            boxes.push_back(BoundsOf(*pair.piece1, "offer's first cell"));
            boxes.push_back(BoundsOf(*pair.piece2, "offer's second cell"));
        } else if (offer) {
            boxes.push_back(BoundsOf(*offer, "offer"));
        }
        engine::GameObject& bubble = Object("HintBubble");
        if (bubble.activeInHierarchy())
            boxes.push_back(BoundsOf(bubble, "hint bubble"));
        return boxes;
    }

    // A tile's side in pixels on a new install started at this window size.
    float TileSide(int w, int h) {
        backend.SetScreenSize(w, h);
        SetUp();
        Frames(2);
        Box tile = BoundsOf(this->tile(2, 2).gameObject(), "tile");
        return tile.right - tile.left;
    }
};

TEST_F(LayoutOverlap, NoControlTheOfferOrAHintOverlapsAnotherAtAnyWindowShape) {
    struct Shape {
        const char* name;
        int w, h;
    } shapes[] = {{"portrait 540 x 960", 540, 960}, {"phone 390 x 844 at 3x", 1170, 2532},
                  {"tall phone", 1080, 2340},       {"square", 1000, 1000},
                  {"landscape", 1920, 1080},        {"phone landscape", 2532, 1170},
                  {"tiny portrait", 180, 320},      {"tiny landscape", 320, 180},
                  {"maximised", 1920, 1017}};
    enum Offer { Single, Flat, Standing };
    for (const Shape& s : shapes) {
        for (Offer o : {Single, Flat, Standing}) {
            SetUp();  // a new install: the first hint shows
            backend.SetScreenSize(s.w, s.h);
            Frames(2);
            if (o == Single) {
                OfferSingle(PieceValue::levelTwo);
            } else {
                TwoPiece& pair = OfferPair(PieceValue::levelOne, PieceValue::levelTwo);
                Frames(1);
                if (o == Standing)
                    Tap(*pair.piece1);
            }
            Seconds(1);
            std::string where = std::string(s.name) + (o == Single ? ", a single piece"
                                                       : o == Flat ? ", a flat pair"
                                                                   : ", a standing pair");
            ASSERT_TRUE(Object("HintBubble").activeInHierarchy()) << where << ": a hint shows";
            const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
            const float tol = std::max(1.0f, w / 500);
            std::vector<Box> boxes = Shown();
            for (size_t i = 0; i < boxes.size(); ++i) {
                const Box& a = boxes[i];
                EXPECT_TRUE(a.left >= -tol && a.right <= w + tol && a.bottom >= -tol &&
                            a.top <= h + tol)
                    << where << ": " << a.name << " off the screen";
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(a.Overlaps(boxes[j]))
                        << where << ": " << a.name << " overlaps " << boxes[j].name;
            }
        }
    }
}

TEST_F(LayoutOverlap, OnAWindowWiderThanTallTheBoardStandsBesideTheControlsAsLargeAsUpright) {
    struct Shape {
        const char* name;
        int w, h;
    } shapes[] = {{"phone landscape, 844 x 390 at 3x", 2532, 1170},
                  {"landscape", 1920, 1080},
                  {"maximised", 1920, 1017},
                  {"a little wider than tall", 1200, 1000},
                  {"tiny landscape", 320, 180}};
    for (const Shape& s : shapes) {
        const float upright = TileSide(s.h, s.w);
        const float side = TileSide(s.w, s.h);
        EXPECT_GE(side, upright - 0.5f) << s.name << ": tiles smaller than upright";
        // Before, the portrait column shrank them to the window's height over 1920 units.
        EXPECT_GT(side, 180.0f * static_cast<float>(s.h) / 1920 * 1.15f) << s.name;
        const Box board = BoundsOf(Object("GameBoardPanel"), "board");
        for (const Box& b : Shown()) {
            if (b.name == "GameBoardPanel")
                continue;
            EXPECT_GE(b.left, board.right) << s.name << ": " << b.name << " not beside";
        }
        // The pop-up panels' windows, scaled down to the low canvas, lie on the screen whole.
        for (const char* name : {"SettingsPanelWindow", "StatsPanelWindow", "LanguagePanelWindow",
                                 "RulesPanelWindow", "RatePanelWindow", "GameOverWindow"}) {
            const Box w = BoundsOf(Object(name), name);
            EXPECT_TRUE(w.left >= 0 && w.bottom >= 0 && w.right <= static_cast<float>(s.w) &&
                        w.top <= static_cast<float>(s.h))
                << s.name << ": " << name << " off the screen";
        }
    }
}

}  // namespace
}  // namespace Velmora::Tessaly
