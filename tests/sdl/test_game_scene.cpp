// The game scene drawn by the desktop backend: the board's tiles and a placed piece where they
// lie in the read-back pixels, and the game-over screenshot at the screen's size.
#include <gtest/gtest.h>

#include "board/game_board.h"
#include "board/tile.h"
#include "core/board_coords.h"
#include "pieces/game_piece.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"
#include "scenes/piece_templates.h"
#include "scenes/scenes.h"
#include "sdl_fixture.h"
#include "services/take_shot.h"

using namespace engine;
using namespace Velmora::Tessaly;
using sdltest::At;

namespace {

class GameSceneTest : public sdltest::SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow("GameScene"));
        Frames(2);
    }
    Tile& TileAt(int row, int column) {
        return *engine->Find(TileObjectName(row, column))->GetComponent<Tile>();
    }
    // A piece put on the tile as a drop puts it there.
    GamePiece& Place(int row, int column, PieceValue value) {
        Tile& tile = TileAt(row, column);
        GameObject& obj = engine->Instantiate(SinglePieceTemplate(), tile.transform().position(),
                                              engine->Find("Canvas"));
        GamePiece& piece = *obj.GetComponent<GamePiece>();
        piece.InitialPieceValue(value);
        obj.SetParent(&tile.gameObject(), true);
        obj.transform().localScale = {1, 1, 1};
        tile.gamePiece = &piece;
        piece.CenterImage();
        piece.transform().SetPosition(tile.transform().position());
        piece.SetIsGamePieceDraggable(false);
        return piece;
    }
    // The screen point a fraction of the tile's width left of its centre (a piece's body, away
    // from its number).
    Vec2 BodyOf(int row, int column) {
        RectTransform& t = TileAt(row, column).transform();
        Vec2 centre = t.position().xy();
        float width = t.GetWorldCorners()[2].x - t.GetWorldCorners()[0].x;
        return {centre.x - width * 0.28f, centre.y};
    }
};

TEST_F(GameSceneTest, EveryTileShowsAndAPlacedPieceShowsItsColourOnItsTile) {
    struct Case {
        int row, column;
        PieceValue value;
        int dominant;  // 0 red, 1 green, 2 blue: the channel that leads in the piece's colour
        const char* what;
    };
    const Case cases[] = {
        {0, 0, PieceValue::levelOne, 0, "level one (coral) in the top left corner"},
        {2, 3, PieceValue::levelFour, 1, "level four (green) right of the centre"},
        {4, 4, PieceValue::levelSix, 2, "level six (blue) in the bottom right corner"},
    };
    for (const Case& c : cases)
        Place(c.row, c.column, c.value);
    Frames(2);
    auto rgba = Shot();
    const int w = backend->ScreenWidth();
    for (const Case& c : cases) {
        Vec2 p = BodyOf(c.row, c.column);
        auto px = At(rgba, w, static_cast<int>(p.x), static_cast<int>(p.y));
        int channel[3] = {px.r, px.g, px.b};
        for (int k = 0; k < 3; ++k) {
            if (k != c.dominant) {
                EXPECT_GT(channel[c.dominant], channel[k] + 40)
                    << c.what << ": " << px.r << "," << px.g << "," << px.b;
            }
        }
    }
    // The empty tiles all look alike, and unlike the board between them.
    Vec2 first = BodyOf(1, 1);
    auto tile = At(rgba, w, static_cast<int>(first.x), static_cast<int>(first.y));
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r) {
        for (int col = 0; col < NUM_OF_TILES_PER_LINE; ++col) {
            if ((r == 0 && col == 0) || (r == 2 && col == 3) || (r == 4 && col == 4))
                continue;
            Vec2 p = BodyOf(r, col);
            auto px = At(rgba, w, static_cast<int>(p.x), static_cast<int>(p.y));
            EXPECT_TRUE(
                sdltest::Near(px, Color(tile.r / 255.0f, tile.g / 255.0f, tile.b / 255.0f), 12))
                << "tile " << r << "," << col;
        }
    }
    Vec2 a = TileAt(1, 1).transform().position().xy(), b = TileAt(1, 2).transform().position().xy();
    auto gap = At(rgba, w, static_cast<int>((a.x + b.x) / 2), static_cast<int>(a.y));
    EXPECT_FALSE(sdltest::Near(gap, Color(tile.r / 255.0f, tile.g / 255.0f, tile.b / 255.0f), 12));
}

TEST_F(GameSceneTest, TheGameOverScreenshotHasTheScreensSizeAndShowsTheBoard) {
    Place(2, 2, PieceValue::levelTwo);
    Frames(1);
    ASSERT_TRUE(engine::Instance<Velmora::Plus::TakeShot>());
    engine::Instance<Velmora::Plus::TakeShot>()->ShotToShare();
    Frames(5);
    auto shot = engine::Instance<Velmora::Plus::TakeShot>()->GetScreenshotTexture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), backend->ScreenWidth());
    EXPECT_EQ(shot->height(), backend->ScreenHeight());
    // The piece is in the picture where it is on screen (rows bottom up, RGB).
    Vec2 p = BodyOf(2, 2);
    size_t k = (static_cast<size_t>(p.y) * shot->width() + static_cast<size_t>(p.x)) *
               static_cast<size_t>(shot->bytesPerPixel());
    const auto& px = shot->pixels();
    EXPECT_GT(px[k], px[k + 2] + 40)
        << "level two is orange: " << int(px[k]) << "," << int(px[k + 1]) << "," << int(px[k + 2]);
}

}  // namespace
