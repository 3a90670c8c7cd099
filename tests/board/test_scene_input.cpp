// Pointer input over the real scene: what the pointer hits on the board, and a drag driven by
// the fixture through the event system.
#include <gtest/gtest.h>

#include <vector>

#include "platform/widgets.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using SceneInput = GameFixture;

TEST_F(SceneInput, ThePointerReachesTheTileThroughEffectsAndThroughAPieceWhoseSwitchIsOff) {
    engine::Vec2 centre = CenterOf(tile(2, 2).gameObject());
    EXPECT_EQ(engine->input().Raycast(centre), &tile(2, 2).gameObject());

    GamePiece& piece = PlacePiece(2, 2, PieceValue::levelOne, 1);
    EXPECT_EQ(engine->input().Raycast(centre), &piece.gameObject());
    piece.GetComponent<engine::HitTestSwitch>()->blocksHits = false;
    EXPECT_EQ(engine->input().Raycast(centre), &tile(2, 2).gameObject());

    engine::Vec2 other = CenterOf(tile(0, 4).gameObject());
    tile(0, 4).MagicEffect();
    tile(0, 4).StarEffect();
    EXPECT_EQ(engine->input().Raycast(other), &tile(0, 4).gameObject());
}

// Follows the pointer like a dragged piece and notes what lies under it when the drag ends.
class DragProbe final : public engine::Component,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
  public:
    int begins = 0, moves = 0, ends = 0;
    engine::GameObject* under = nullptr;
    void OnBeginDrag(engine::PointerEventData&) override {
        ++begins;
        GetComponent<engine::HitTestSwitch>()->blocksHits = false;
    }
    void OnDrag(engine::PointerEventData& data) override {
        ++moves;
        transform().SetPosition({data.position.x, data.position.y, 0});
    }
    void OnEndDrag(engine::PointerEventData& data) override {
        ++ends;
        under = engine().input().Raycast(data.position);
    }
};

TEST_F(SceneInput, ADragFromTheOfferBandEndsOverTheTileUnderThePointer) {
    GamePiece& piece = CreatePiece(PieceValue::levelTwo);
    piece.transform().SetPosition({540, 300, 0});
    auto& probe = piece.gameObject().AddComponent<DragProbe>();
    Frames(1);
    engine::Vec2 target = CenterOf(tile(1, 3).gameObject());
    Drag({540, 300}, target, 8);
    EXPECT_EQ(probe.begins, 1);
    EXPECT_GE(probe.moves, 8);
    EXPECT_EQ(probe.ends, 1);
    EXPECT_EQ(probe.under, &tile(1, 3).gameObject());
    EXPECT_EQ(CenterOf(piece.gameObject()), target);
}

}  // namespace
}  // namespace Velmora::Tessaly
