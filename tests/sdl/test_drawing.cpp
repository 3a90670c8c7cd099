// Drawing with the desktop backend: the scene's widgets at their places in read-back pixels.
#include <gtest/gtest.h>

#include <tuple>

#include "demo_scene.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/rect_transform.h"
#include "platform/texture.h"
#include "platform/widgets.h"
#include "sdl_fixture.h"

using namespace engine;
using engine::sdl::DemoLayout;
using sdltest::At;
using sdltest::Near;

namespace {

class DrawingTest : public sdltest::SdlTest {
  protected:
    void LoadDemo() {
        sdl::RegisterDemoScene(*engine);
        ASSERT_TRUE(engine->LoadSceneNow("DemoScene"));
        Frames(1);
    }
    // A canvas point of the demo's 1080 x 1920 layout on this 540 x 960 screen.
    static int Px(float canvas) { return static_cast<int>(canvas * 0.5f); }
};

TEST_F(DrawingTest, TilesAndAPlacedPieceShowTheirColoursWhereTheyLie) {
    LoadDemo();
    auto rgba = Shot();
    const int w = backend->ScreenWidth();
    struct Case {
        int row, column;
        Color colour;
        const char* what;
    };
    const Case cases[] = {
        {0, 1, DemoLayout::kTileColor, "empty tile, top row"},
        {4, 3, DemoLayout::kTileColor, "empty tile, bottom row"},
        {2, 2, DemoLayout::kPieceColor, "placed piece at the centre"},
    };
    for (const Case& c : cases) {
        Vec2 centre = DemoLayout::TileCentre(c.row, c.column);
        auto p = At(rgba, w, Px(centre.x), Px(centre.y));
        EXPECT_TRUE(Near(p, c.colour)) << c.what << ": " << p.r << "," << p.g << "," << p.b;
    }
    // Between two tiles the board shows, not a tile.
    Vec2 a = DemoLayout::TileCentre(0, 1), b = DemoLayout::TileCentre(0, 2);
    auto gap = At(rgba, w, Px((a.x + b.x) / 2), Px(a.y));
    EXPECT_FALSE(Near(gap, DemoLayout::kTileColor, 12));
}

TEST_F(DrawingTest, TheScreenShowsWhatAnOffScreenDrawingShowsAfterPartialRedraws) {
    LoadDemo();
    ASSERT_TRUE(backend->incremental());
    // The window's pixels are drawn by the game's own loops, the off-screen shot by the renderer.
    ASSERT_TRUE(backend->ownDrawing());
    // The spinner turns and sparks fly; besides, pieces jump, vanish, change colour and come to
    // lie above their neighbours: each frame redraws only where something changed.
    GameObject* spinner = engine->Find("Spinner");
    GameObject* tile = engine->Find("TileRow2Column2");
    GameObject* piece = engine->Find("TileRow1Column1")->GetChild(0);
    // Two squares that overlap and never move; they trade places, then one goes.
    GameObject* canvas = engine->Find("Canvas");
    GameObject* under = &engine->CreateObject("Under", canvas);
    GameObject* over = &engine->CreateObject("Over", canvas);
    for (auto [obj, colour, x] :
         {std::tuple{under, 0xff0000u, 800.0f}, {over, 0x0000ffu, 900.0f}}) {
        obj->transform().PlaceAt({0, 0}, {200, 200}, {x, 1700});
        obj->AddComponent<Image>().color = Color::Hex(colour);
    }
    long largest = 0;
    for (int i = 0; i < 40; ++i) {
        spinner->transform().anchoredPosition.x += 24;
        tile->transform().anchoredPosition.y += i % 2 ? 60 : -50;
        if (i == 10)
            tile->SetAsLastSibling();
        if (i == 20)
            piece->SetActive(false);
        if (i == 25)
            piece->SetActive(true);
        if (i == 30)
            tile->GetComponent<Image>()->color = Color::Hex(0xffffff);
        if (i == 35)
            under->SetAsLastSibling();
        if (i == 38)
            over->SetActive(false);
        Frames(1);
        largest = std::max(largest, backend->lastRedrawnArea());
    }
    EXPECT_LT(largest, backend->ScreenWidth() * backend->ScreenHeight() / 2);
    std::vector<uint8_t> screen;
    ASSERT_TRUE(backend->ReadScreen(screen));
    auto full = Shot();
    ASSERT_EQ(screen.size(), full.size());
    int differing = 0;
    for (size_t i = 0; i < full.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            if (std::abs(screen[i + k] - full[i + k]) > 6) {
                ++differing;
                break;
            }
    EXPECT_LT(differing, static_cast<int>(full.size() / 4 / 1000)) << "pixels that differ";
}

TEST_F(DrawingTest, WhatSettledIsComposedOnceAndMendedWhenItChanges) {
    LoadDemo();
    ASSERT_TRUE(backend->incremental());
    GameObject* spinner = engine->Find("Spinner");
    GameObject* tile = engine->Find("TileRow2Column2");
    GameObject* piece = engine->Find("TileRow1Column1")->GetChild(0);
    // The spinner keeps moving, so every frame redraws; the rest settles and is composed.
    size_t composed = 0;
    for (int i = 0; i < 240; ++i) {
        spinner->transform().anchoredPosition.x += i % 2 ? 24 : -24;
        Frames(1);
        composed = std::max(composed, backend->lastComposed());
    }
    EXPECT_GT(composed, 10u) << "the backdrop, the board and its tiles are composed";
    // Composed items change, go and come to lie above others; each frame must still show what a
    // drawing of the whole scene shows.
    for (int i = 0; i < 12; ++i) {
        spinner->transform().anchoredPosition.x += 24;
        if (i == 1)
            tile->GetComponent<Image>()->color = Color::Hex(0xffffff);
        if (i == 3)
            piece->SetActive(false);
        if (i == 5)
            tile->transform().anchoredPosition.y += 40;
        if (i == 7)
            tile->SetAsLastSibling();
        Frames(1);
    }
    std::vector<uint8_t> screen;
    ASSERT_TRUE(backend->ReadScreen(screen));
    auto full = Shot();
    ASSERT_EQ(screen.size(), full.size());
    int differing = 0;
    for (size_t i = 0; i < full.size(); i += 4)
        for (int k = 0; k < 3; ++k)
            if (std::abs(screen[i + k] - full[i + k]) > 6) {
                ++differing;
                break;
            }
    EXPECT_LT(differing, static_cast<int>(full.size() / 4 / 1000)) << "pixels that differ";
}

TEST_F(DrawingTest, ASteadyFrameRedrawsNothingAndMakesNoTexture) {
    LoadDemo();
    engine->Find("Spinner")->SetActive(false);
    Frames(120);  // the sparks die out
    int presented = backend->framesPresented();
    int textures = backend->texturesCreated();
    Frames(10);
    EXPECT_EQ(backend->lastRedrawnArea(), 0);
    EXPECT_EQ(backend->framesPresented(), presented);
    EXPECT_EQ(backend->texturesCreated(), textures);
    EXPECT_FALSE(backend->particlesPlaying());
    // A change is drawn at once.
    engine->Find("Spinner")->SetActive(true);
    Frames(1);
    EXPECT_GT(backend->lastRedrawnArea(), 0);
    EXPECT_EQ(backend->framesPresented(), presented + 1);
}

TEST_F(DrawingTest, DecodedPicturesStayWhileInUseAndServeANewSize) {
    LoadDemo();
    Frames(3);
    // The demo's pictures fit in the budget: they stay decoded however long the game runs, so
    // that a piece that grows at the next move finds its picture...
    const long early = backend->pictureBytes();
    EXPECT_GT(early, 64 * 1024);
    const int decoded = backend->cacheBytes().decoded;
    Frames(400);
    EXPECT_EQ(backend->pictureBytes(), early);
    EXPECT_EQ(backend->cacheBytes().decoded, decoded) << "pictures were decoded again";
    // ...and at half the size every picture is drawn where it belongs.
    RenderTexture half(270, 480, 24);
    backend->RenderTo(*engine, half);
    Vec2 centre = DemoLayout::TileCentre(2, 2);
    EXPECT_TRUE(
        Near(At(half.pixels(), 270, Px(centre.x) / 2, Px(centre.y) / 2), DemoLayout::kPieceColor));
    Vec2 piece = DemoLayout::TileCentre(0, 0);  // a piece picture ("piece1")
    auto px = At(half.pixels(), 270, Px(piece.x) / 2 - 15, Px(piece.y) / 2);
    EXPECT_GT(px.r, px.b + 40) << "level one is coral: " << px.r << "," << px.g << "," << px.b;
    EXPECT_EQ(backend->cacheBytes().decoded, decoded);
}

TEST_F(DrawingTest, ParticlesPlayWhileTheyFly) {
    LoadDemo();
    auto* sparks = engine->Find("Sparks")->GetComponent<ParticleSystem>();
    Frames(5);
    EXPECT_TRUE(backend->particlesPlaying());
    sparks->Stop();
    Frames(1);
    EXPECT_FALSE(backend->particlesPlaying());
}

TEST_F(DrawingTest, ACapturedScreenshotHasTheScreensSize) {
    LoadDemo();
    auto target =
        std::make_shared<RenderTexture>(backend->ScreenWidth(), backend->ScreenHeight(), 24);
    engine->mainCamera().targetTexture = target;
    engine->mainCamera().Render();
    engine->mainCamera().targetTexture = nullptr;
    Camera::active = target;
    Texture shot(target->width(), target->height(), TextureFormat::RGB24);
    ASSERT_TRUE(Camera::ReadPixels(shot, 0, 0, target->width(), target->height(), 0, 0));
    Camera::active = nullptr;
    EXPECT_EQ(shot.width(), 540);
    EXPECT_EQ(shot.height(), 960);
    // The picture is the scene, not a blank: the centre piece's colour is at the centre.
    Vec2 centre = DemoLayout::TileCentre(2, 2);
    size_t k = (static_cast<size_t>(Px(centre.y)) * shot.width() + Px(centre.x)) * 3;
    EXPECT_TRUE(Near({shot.pixels()[k], shot.pixels()[k + 1], shot.pixels()[k + 2], 255},
                     DemoLayout::kPieceColor));
}

// A scene of one widget on a black screen, to look at what one kind of drawing does.
class WidgetTest : public sdltest::SdlTest {
  protected:
    GameObject& Canvas() {
        if (!canvas_) {
            canvas_ = &engine->CreateObject("Canvas");
            canvas_->AddComponent<engine::Canvas>();
            canvas_->AddComponent<CanvasScaler>();
        }
        return *canvas_;
    }
    GameObject& Widget(Vec2 centre, Vec2 size) {
        GameObject& obj = engine->CreateObject("Widget", &Canvas());
        obj.transform().PlaceAt({0, 0}, size, centre);
        obj.transform().pivot = {0.5f, 0.5f};
        return obj;
    }
    // Pixels inside the screen rectangle brighter than the black background.
    int Lit(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(rgba, backend->ScreenWidth(), x, y).r > 100)
                    ++n;
        return n;
    }

  private:
    GameObject* canvas_ = nullptr;
};

TEST_F(WidgetTest, TextInLatinAndCjkScriptsDraws) {
    struct Case {
        const char* text;
        const char* script;
    };
    const Case cases[] = {{"Score 1234", "Latin"},
                          {"Счёт Ωμέγα", "Cyrillic and Greek"},
                          {"最高分", "Chinese"},
                          {"スコア", "Japanese"},
                          {"점수", "Korean"}};
    for (const Case& c : cases) {
        GameObject& obj = Widget({540, 960}, {900, 200});
        Text& text = obj.AddComponent<Text>();
        text.text = c.text;
        text.fontSize = 80;
        Frames(1);
        auto rgba = Shot();
        // Widget centre (540, 960) canvas = (270, 480) screen; the rectangle is 450 x 100 pixels.
        int lit = Lit(rgba, 45, 430, 495, 530);
        EXPECT_GT(lit, 300) << c.script << " text drew " << lit << " pixels";
        EXPECT_EQ(Lit(rgba, 0, 0, 540, 400), 0) << c.script << " text spilled out of its rectangle";
        engine->Destroy(&obj);
        Frames(1);
    }
}

TEST_F(WidgetTest, AMissingPictureIsARoundedRectangleInItsColourAndOneLogLine) {
    LogCapture log;
    GameObject& obj = Widget({540, 960}, {400, 400});
    Image& image = obj.AddComponent<Image>();
    image.sprite = "no_such_picture";
    image.color = Color::Hex(0x33cc66);
    Frames(3);
    auto rgba = Shot();
    EXPECT_TRUE(Near(At(rgba, 540, 270, 480), image.color));
    // The corners are cut round: the rectangle's very corner shows the background.
    EXPECT_FALSE(Near(At(rgba, 540, 171, 381), image.color, 60));
    EXPECT_TRUE(Near(At(rgba, 540, 190, 480), image.color)) << "the middle of the left edge";
    Frames(3);
    Shot();
    int lines = 0;
    for (auto& line : log.Lines())
        if (line.text.find("no_such_picture") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(WidgetTest, AnEmptyRectangleDrawsNothing) {
    // A meter's fill at 0: the fill's rectangle has no width, with and without rounded corners.
    for (float radius : {0.0f, 9.0f}) {
        GameObject& meter = Widget({540, 960}, {400, 40});
        GameObject& fill = engine->CreateObject("Fill", &meter);
        fill.transform().Stretch();
        Image& image = fill.AddComponent<Image>();
        image.color = Color::Hex(0xffffff);
        image.cornerRadius = radius;
        Slider& slider = meter.AddComponent<Slider>();
        slider.fillRect = &fill.transform();
        Frames(2);
        EXPECT_EQ(Lit(Shot(), 150, 460, 390, 500), 0) << "radius " << radius;
        slider.SetValue(0.5f);
        Frames(1);
        EXPECT_GT(Lit(Shot(), 150, 460, 390, 500), 1000) << "half full, radius " << radius;
        engine->Destroy(&meter);
        Frames(1);
    }
}

TEST_F(WidgetTest, ALabelThatDoesNotWrapStaysOneLineAndShrinksIntoItsRectangle) {
    // Bands of lit rows, top to bottom: one per line of text.
    auto lines = [&](const std::vector<uint8_t>& rgba) {
        int bands = 0;
        bool in = false;
        for (int y = 400; y < 560; ++y) {
            bool lit = Lit(rgba, 0, y, 540, y + 1) > 0;
            bands += lit && !in;
            in = lit;
        }
        return bands;
    };
    for (bool wrap : {true, false}) {
        GameObject& obj = Widget({540, 960}, {300, 200});  // 150 x 100 pixels
        Text& text = obj.AddComponent<Text>();
        text.text = "Nicht Mehr Fragen";  // capitals keep the dots of i from making bands
        text.fontSize = 46;
        text.wrap = wrap;
        Frames(1);
        auto rgba = Shot();
        EXPECT_EQ(lines(rgba), wrap ? 2 : 1) << (wrap ? "wrapped" : "one line");
        EXPECT_EQ(
            Lit(rgba, 0, 0, 540, 430) + Lit(rgba, 0, 0, 194, 960) + Lit(rgba, 346, 0, 540, 960), 0)
            << "the text keeps inside its rectangle";
        engine->Destroy(&obj);
        Frames(1);
    }
}

TEST_F(WidgetTest, TurnedAndScaledPicturesCoverTheirTurnedRectangle) {
    GameObject& obj = Widget({540, 960}, {600, 200});
    Image& image = obj.AddComponent<Image>();
    image.color = Color::Hex(0xffffff);
    obj.transform().localEulerAngles = {0, 0, 90};  // a tall bar
    Frames(1);
    auto rgba = Shot();
    EXPECT_TRUE(Near(At(rgba, 540, 270, 480 + 140), image.color)) << "above the centre";
    EXPECT_FALSE(Near(At(rgba, 540, 270 + 140, 480), image.color, 60)) << "beside the centre";
    obj.transform().localEulerAngles = {0, 0, 0};
    obj.transform().localScale = {0.5f, 1, 1};  // 300 x 200 canvas units: 150 x 100 pixels
    Frames(1);
    rgba = Shot();
    EXPECT_TRUE(Near(At(rgba, 540, 270 + 70, 480), image.color));
    EXPECT_FALSE(Near(At(rgba, 540, 270 + 80, 480), image.color, 60));
}

TEST_F(WidgetTest, TheFocusFrameRoundAWideButtonKeepsShortCornerBrackets) {
    // The restart button's shape: 900 x 140 canvas units, 450 x 70 pixels from (45, 445).
    GameObject& obj = Widget({540, 960}, {900, 140});
    obj.AddComponent<Image>().sprite = "focus";
    Frames(1);
    auto rgba = Shot();
    // Along the top edge a bracket's arm is lit near the corner and ends a short way in; a
    // picture stretched to the width would draw each arm a third of the button long.
    EXPECT_GT(Lit(rgba, 49, 505, 73, 515), 20) << "the top left bracket";
    EXPECT_EQ(Lit(rgba, 85, 505, 155, 515), 0) << "the top left bracket runs along the edge";
    EXPECT_EQ(Lit(rgba, 385, 505, 455, 515), 0) << "the top right bracket runs along the edge";
    EXPECT_GT(Lit(rgba, 467, 445, 491, 455), 20) << "the bottom right bracket";
}

TEST_F(WidgetTest, ARawImageShowsItsTextureTheRightWayUpAndFollowsItsChanges) {
    GameObject& obj = Widget({540, 960}, {400, 400});
    RawImage& raw = obj.AddComponent<RawImage>();
    // Two rows: the bottom one red, the top one blue (rows bottom up).
    raw.texture = std::make_shared<Texture>(1, 2, TextureFormat::RGBA32);
    auto& px = raw.texture->pixels();
    const uint8_t rows[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::copy(rows, rows + 8, px.begin());
    raw.texture->Apply();
    Frames(1);
    auto rgba = Shot();
    EXPECT_TRUE(Near(At(rgba, 540, 270, 480 - 80), Color::Hex(0xff0000), 8)) << "bottom half red";
    EXPECT_TRUE(Near(At(rgba, 540, 270, 480 + 80), Color::Hex(0x0000ff), 8)) << "top half blue";
    px[0] = 0;
    px[1] = 255;  // the bottom row turns green
    raw.texture->Apply();
    Frames(1);
    std::vector<uint8_t> screen;
    ASSERT_TRUE(backend->ReadScreen(screen));
    EXPECT_TRUE(Near(At(screen, 540, 270, 480 - 80), Color::Hex(0x00ff00), 8));
}

}  // namespace
