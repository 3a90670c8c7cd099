// The game in progress belongs to its scene: after a played game, a new scene or a new engine
// starts with no points, no dealt cells and nothing dragged, without anyone setting them back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/game_session.h"
#include "core/game_stats.h"
#include "flow/game_keeper.h"
#include "flow/ui_manager.h"
#include "pieces/drag_handler.h"
#include "pieces/generate_pieces.h"
#include "pieces/two_piece.h"
#include "platform/instance.h"
#include "platform/widgets.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

class GameSessionTest : public GameFixture {
  protected:
    // A merge made by dragging the piece on offer, then a tap on the next piece on offer: the
    // game holds points, a record, dealt cells and a dragged object. It is then taken as far as
    // 40 dealt cells, past the first power-up (dealt every 30 cells).
    void PlayAMerge() {
        PlaceBoard({"11..."});
        GamePiece& piece = OfferSingle(PieceValue::levelOne);
        Frames(1);
        DragObject(piece.gameObject(), TileCentre(0, 2));
        Seconds(1.5);
        ASSERT_TRUE(Offer()) << "the next piece is dealt";
        Tap(*Offer());
        ASSERT_GT(GameStats::Instance().playerScore, 0);
        ASSERT_GT(GameStats::Instance().record.merges, 0);
        ASSERT_GT(GeneratePieces::totalPieces(), 0);
        ASSERT_TRUE(DragHandler::gameObjectBeingDragged());
        session().totalPieces = 40;
        Frames(2);
        ASSERT_EQ(generator().powerupTile->childCount(), 1) << "the power-up of 30 cells";
    }
};

struct Again {
    const char* name;
    std::function<void()> start;
};

TEST_F(GameSessionTest, ANewSceneOrEngineStartsANewGame) {
    const std::vector<Again> ways = {
        {"the reload control",
         [this] {
             engine::Instance<UIManager>()->Reload();
             Frames(1);
         }},
        {"the scene loaded again with no saved game",
         [this] {
             engine->prefs().DeleteKey(GameKeeper::kKey);
             ASSERT_TRUE(engine->LoadSceneNow("GameScene"));
         }},
        {"a new engine", [this] { SetUp(); }},
    };
    for (const Again& way : ways) {
        SCOPED_TRACE(way.name);
        SetUp();
        PlayAMerge();
        way.start();
        ASSERT_EQ(engine->sceneName(), "GameScene");
        ASSERT_TRUE(engine::Instance<GameSession>());
        EXPECT_EQ(GameStats::Instance().playerScore, 0);
        EXPECT_EQ(GameStats::Instance().record.merges, 0);
        EXPECT_EQ(GeneratePieces::totalPieces(), 0);
        EXPECT_FALSE(DragHandler::gameObjectBeingDragged());
        Seconds(0.5);
        EXPECT_EQ(Object("ScoreText").GetComponent<engine::Text>()->text, "0");
        ASSERT_TRUE(Offer());
        EXPECT_EQ(GeneratePieces::totalPieces(), Offer()->GetComponent<TwoPiece>() ? 2 : 1)
            << "counting from the new game's first deal";
        EXPECT_EQ(generator().powerupTile->childCount(), 0)
            << "no power-up for the cells of the game before";
    }
}

}  // namespace
}  // namespace Velmora::Tessaly
