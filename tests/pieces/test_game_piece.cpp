// The pieces: levels and pictures, centring, leaving the board with points, the templates.
#include <gtest/gtest.h>

#include <string>

#include "core/game_stats.h"
#include "flow/ui_manager.h"
#include "pieces/game_piece.h"
#include "pieces/powerup.h"
#include "pieces/two_piece.h"
#include "platform/widgets.h"
#include "scenes/piece_templates.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using Pieces = GameFixture;

TEST_F(Pieces, IncreasePieceValueRisesOneLevelUpToLevelSeven) {
    GamePiece& six = CreatePiece(PieceValue::levelSix);
    // Below the top, level and picture rise together: levelSix with piece6 becomes levelSeven with
    // piece7.
    six.IncreasePieceValue();
    EXPECT_EQ(six.pieceValue, PieceValue::levelSeven);
    EXPECT_EQ(six.gamePieceImage->sprite, "piece7");

    // The picture shows levelOne while the level is levelSeven: a top piece changes nothing.
    GamePiece& top = CreatePiece(PieceValue::levelOne);
    top.SetPieceValue(PieceValue::levelSeven);
    top.IncreasePieceValue();
    EXPECT_EQ(top.pieceValue, PieceValue::levelSeven);
    // The stale picture is the probe: had the call redrawn the piece for its level, this would
    // read piece7.
    EXPECT_EQ(top.gamePieceImage->sprite, "piece1");
}

TEST_F(Pieces, SetPieceValueKeepsThePictureWhileInitialPieceValueShowsTheLevel) {
    GamePiece& piece = CreatePiece(PieceValue::levelTwo);
    EXPECT_EQ(piece.gamePieceImage->sprite, "piece2");
    piece.SetPieceValue(PieceValue::levelFive);
    EXPECT_EQ(piece.GetPieceValue(), PieceValue::levelFive);
    EXPECT_EQ(piece.gamePieceImage->sprite, "piece2");
    // The level goes from five to four and the picture from piece2 straight to piece4, so the
    // picture follows the value passed in, not the level held before.
    piece.InitialPieceValue(PieceValue::levelFour);
    EXPECT_EQ(piece.GetPieceValue(), PieceValue::levelFour);
    EXPECT_EQ(piece.gamePieceImage->sprite, "piece4");
}

TEST_F(Pieces, DestroyPieceCreditsTheLevelShowsTheScoreAtOnceAndRemovesThePieceAtFrameEnd) {
    for (int level = 0; level < kPieceLevels; ++level) {
        // Each level needs a fresh game because the score adds up: without this, the second pass
        // would find 10 + 20 = 30 where it expects 20.
        SetUp();
        GamePiece& piece = PlacePiece(2, 2, FromIndex(level), 1);
        // The handle turns false once the piece is gone, so it can still be asked after the frame;
        // the plain reference must not be used by then.
        engine::Ref<GamePiece> handle = &piece;
        piece.DestroyPiece();
        // Points grow by ten a level: index 0 gives 10, index 2 gives 30.
        int points = (level + 1) * 10;
        EXPECT_EQ(GameStats::Instance().playerScore, points) << "level index " << level;
        EXPECT_EQ(Object("ScoreText").GetComponent<engine::Text>()->text, std::to_string(points));
        EXPECT_TRUE(handle) << "removed only at the end of the frame";
        // Finishing the frame carries out the removal, after which the tile's own link to the
        // piece reads as empty too.
        Frames(1);
        EXPECT_FALSE(handle);
        EXPECT_FALSE(tile(2, 2).gamePiece);
    }
}

TEST_F(Pieces, APieceIsCreditedOnceWhateverTimesItIsDestroyedInAFrame) {
    GamePiece& piece = PlacePiece(0, 0, PieceValue::levelThree, 1);
    piece.DestroyPiece();
    // The score line follows at once, in the same call.
    EXPECT_EQ(Object("Canvas").GetComponent<UIManager>()->scoreText->text, "30");
    // The piece still exists here, as removal waits for the end of the frame, so a second call can
    // reach it. Crediting it again would make the score 60.
    piece.DestroyPiece();
    Frames(1);
    EXPECT_EQ(GameStats::Instance().playerScore, 30);
    EXPECT_EQ(Object("Canvas").GetComponent<UIManager>()->scoreText->text, "30");
}

TEST_F(Pieces, StartTakesTheRectangleAndMakesThePieceDraggable) {
    GamePiece& piece = CreatePiece(PieceValue::levelOne);
    // Switched off by hand first, so that the true found after the frame can only have been set
    // while that frame ran.
    piece.SetIsGamePieceDraggable(false);
    Frames(1);
    EXPECT_TRUE(piece.isGamePieceDraggable());
    EXPECT_EQ(piece.rectTransform.get(), &piece.transform());
    EXPECT_EQ(piece.idNum, 0);
}

TEST_F(Pieces, CenterImageLeavesPivotAndBothAnchorsAtTheCentre) {
    // Three starting points: anchors stretched over the whole parent, both anchors on one
    // off-centre point, and a rectangle already centred, which must stay as it is.
    struct Case {
        engine::Vec2 pivot, anchorMin, anchorMax;
    } cases[] = {{{0, 0.5f}, {0, 0}, {1, 1}},
                 {{1, 0.5f}, {0.2f, 0.7f}, {0.2f, 0.7f}},
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}};
    engine::Prefab powerupTemplate = PowerupTemplate(PowerupType::ClearRow);
    for (const Case& c : cases) {
        GamePiece& piece = CreatePiece(PieceValue::levelOne);
        Powerup& powerup = *engine->Instantiate(powerupTemplate, {0, 0, 0}).GetComponent<Powerup>();
        // Lets both objects start before their rectangles are changed, so the values checked below
        // are the work of CenterImage() and not of the first frame.
        Frames(1);
        // GamePiece and Powerup each have a CenterImage() of their own; both get the same wrong
        // values and must reach the same result.
        for (engine::RectTransform* rect : {&piece.transform(), &powerup.transform()}) {
            rect->pivot = c.pivot;
            rect->anchorMin = c.anchorMin;
            rect->anchorMax = c.anchorMax;
        }
        piece.CenterImage();
        powerup.CenterImage();
        for (engine::RectTransform* rect : {&piece.transform(), &powerup.transform()}) {
            EXPECT_EQ(rect->pivot, (engine::Vec2{0.5f, 0.5f}));
            EXPECT_EQ(rect->anchorMin, (engine::Vec2{0.5f, 0.5f}));
            EXPECT_EQ(rect->anchorMax, (engine::Vec2{0.5f, 0.5f}));
        }
    }
}

TEST_F(Pieces, TemplatesCarryTheirPicturesSwitchesAndTags) {
    GamePiece& single = CreatePiece(PieceValue::levelOne);
    // Pictures are numbered from one but indexed from zero: sprites[0] is piece1 and sprites[2] is
    // piece3.
    for (int i = 0; i < kPieceLevels; ++i)
        EXPECT_EQ(single.sprites[static_cast<size_t>(i)], "piece" + std::to_string(i + 1));
    EXPECT_TRUE(single.GetComponent<engine::HitTestSwitch>());

    engine::GameObject& holder = engine->Instantiate(TwoPieceTemplate(), {540, 300, 0});
    auto* two = holder.GetComponent<TwoPiece>();
    ASSERT_TRUE(two);
    EXPECT_TRUE(holder.GetComponent<engine::HitTestSwitch>());
    // Both halves are dereferenced from here on, so a missing one ends the test at this point.
    ASSERT_TRUE(two->piece1 && two->piece2);
    EXPECT_EQ(two->piece1->parent(), &holder);
    EXPECT_EQ(two->piece2->parent(), &holder);
    // The order matters to callers: piece1 is the left cell and piece2 the right one, level with
    // each other as long as the holder is not turned.
    EXPECT_LT(CenterOf(*two->piece1).x, CenterOf(*two->piece2).x) << "piece1 on the left";
    EXPECT_FLOAT_EQ(CenterOf(*two->piece1).y, CenterOf(*two->piece2).y);
    EXPECT_TRUE(two->piece1->GetComponent<GamePiece>());
    EXPECT_TRUE(two->piece2->GetComponent<engine::HitTestSwitch>());

    struct Kind {
        PowerupType type;
        const char* picture;
    } kinds[] = {{PowerupType::Bomb, "powerup_Bomb"},
                 {PowerupType::ClearColumn, "powerup_ClearColumn"},
                 {PowerupType::ClearRow, "powerup_ClearRow"},
                 {PowerupType::ClearRowAndColumn, "powerup_ClearRowAndColumn"}};
    for (const Kind& k : kinds) {
        engine::GameObject& obj = engine->Instantiate(PowerupTemplate(k.type), {0, 0, 0});
        EXPECT_EQ(obj.tag, "Powerup");
        EXPECT_EQ(obj.GetComponent<Powerup>()->GetPowerupType(), k.type);
        EXPECT_EQ(obj.GetComponent<engine::Image>()->sprite, k.picture);
        EXPECT_TRUE(obj.GetComponent<engine::HitTestSwitch>());
        // A power-up carries no GamePiece, so looking that component up tells the two kinds of
        // object apart.
        EXPECT_FALSE(obj.GetComponent<GamePiece>());
    }
}

}  // namespace
}  // namespace Velmora::Tessaly
