// The bomb stock: its count, its control and the bomb waiting in the holder.
#include <gtest/gtest.h>

#include "pieces/extra_manager.h"
#include "pieces/powerup.h"
#include "platform/instance.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using BombStock = GameFixture;

// Nothing is added first, so this pins the state the fixture leaves. bombBtn and bombBg are
// opposites: the first shows while the stock is empty, the second while it holds a bomb.
TEST_F(BombStock, StartsEmptyWithTheBombControlShown) {
    ExtraManager& extra = *engine::Instance<ExtraManager>();
    EXPECT_EQ(extra.bombNum, 0);
    EXPECT_FALSE(extra.bombNumTxt->gameObject().activeSelf());
    EXPECT_TRUE(extra.bombBtn->activeSelf());
    EXPECT_FALSE(extra.bombBg->activeSelf());
    EXPECT_EQ(extra.holder->childCount(), 0);
    EXPECT_FALSE(extra.bombPS->isPlaying());
}

TEST_F(BombStock, AddBombCountsShowsAndKeepsOneBombWaiting) {
    ExtraManager& extra = *engine::Instance<ExtraManager>();
    extra.AddBomb();
    EXPECT_EQ(extra.bombNum, 1);
    EXPECT_TRUE(extra.bombNumTxt->gameObject().activeSelf());
    EXPECT_EQ(extra.bombNumTxt->text, "x1");
    EXPECT_FALSE(extra.bombBtn->activeSelf());
    EXPECT_TRUE(extra.bombBg->activeSelf());
    EXPECT_TRUE(extra.bombPS->isPlaying());
    // Stops the test here if the holder is empty, since the next line dereferences its first
    // child.
    ASSERT_EQ(extra.holder->childCount(), 1);
    engine::GameObject& bomb = *extra.holder->GetChild(0);
    EXPECT_EQ(bomb.tag, "Powerup");
    EXPECT_EQ(bomb.GetComponent<Powerup>()->powerupType, PowerupType::Bomb);
    EXPECT_EQ(bomb.transform().localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(bomb.transform().localScale, (engine::Vec3{1, 1, 1}));

    // The count and the holder part ways from here: two bombs in stock, still one child in the
    // holder.
    extra.AddBomb();
    EXPECT_EQ(extra.bombNumTxt->text, "x2");
    EXPECT_EQ(extra.holder->childCount(), 1) << "no second bomb";
}

TEST_F(BombStock, RemoveBombShowsTheRestAndAnEmptyStockShowsTheControl) {
    ExtraManager& extra = *engine::Instance<ExtraManager>();
    extra.AddBomb();
    extra.AddBomb();
    // As a drop does: the waiting bomb leaves the holder for a tile.
    engine::GameObject& dropped = *extra.holder->GetChild(0);
    // The bomb has to leave before RemoveBomb() is called. The holder is then empty, so the one
    // child found afterwards can only be a newly made bomb, while the count falls from 2 to 1.
    dropped.SetParent(&tile(2, 2).gameObject(), true);
    extra.RemoveBomb();
    EXPECT_EQ(extra.bombNumTxt->text, "x1");
    EXPECT_EQ(extra.holder->childCount(), 1) << "the next bomb waits";

    // The last bomb leaves the same way, but with the count going from 1 to 0 nothing refills the
    // holder.
    extra.holder->GetChild(0)->SetParent(&tile(1, 1).gameObject(), true);
    extra.RemoveBomb();
    EXPECT_EQ(extra.bombNum, 0);
    EXPECT_FALSE(extra.bombNumTxt->gameObject().activeSelf());
    EXPECT_TRUE(extra.bombBtn->activeSelf());
    EXPECT_FALSE(extra.bombBg->activeSelf());
    EXPECT_EQ(extra.holder->childCount(), 0);
}

}  // namespace
}  // namespace Velmora::Tessaly
