/*
 * Builds one fixed scene out of ordinary engine objects and components. Registering hands the
 * engine a builder under a name; loading that scene runs it, making the canvas first and
 * everything else beneath it. Two helpers place an object by its centre and give it a picture or a
 * text. Tile positions come from the layout function, which the drawing tests also call to know
 * which pixels to read.
 */
#include "demo_scene.h"

#include <string>

#include "platform/engine.h"
#include "platform/particles.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace engine::sdl {

namespace {

GameObject& Box(Engine& engine, GameObject& parent, const std::string& name, Vec2 centre, Vec2 size,
                const std::string& sprite, Color color) {
    GameObject& obj = engine.CreateObject(name, &parent);
    obj.transform().PlaceAt({0, 0}, size, centre);
    // With the pivot in the middle, the position given is the object's centre, counted from the
    // parent's lower left corner, and turning leaves that centre in place.
    obj.transform().pivot = {0.5f, 0.5f};
    Image& image = obj.AddComponent<Image>();
    image.sprite = sprite;
    image.color = color;
    return obj;
}

GameObject& Label(Engine& engine, GameObject& parent, const std::string& name, Vec2 centre,
                  Vec2 size, const std::string& text, float fontSize, Color color) {
    GameObject& obj = engine.CreateObject(name, &parent);
    obj.transform().PlaceAt({0, 0}, size, centre);
    obj.transform().pivot = {0.5f, 0.5f};
    Text& t = obj.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.bold = true;
    return obj;
}

// Turns slowly, so that a watcher sees rotation about a pivot at work.
class Spinner final : public Component {
  public:
    // Scaling by the frame's time keeps the speed the same at any frame rate: 0.75 degrees in a
    // frame of 1/60 s.
    void Update() override { transform().Rotate(45 * engine().time().deltaTime); }
};

}  // namespace

Vec2 DemoLayout::TileCentre(int row, int column) {
    float boardCentreY = 1000;
    float step = kTile + kGap;
    // A step is 180 + 16 = 196 units. Rows count down while y grows up, hence 2 - row: tile (0, 0)
    // lies at (148, 1392), tile (4, 4) at (932, 608).
    return {540 + (column - 2) * step, boardCentreY + (2 - row) * step};
}

void RegisterDemoScene(Engine& engine, const std::string& name) {
    engine.RegisterScene(name, [](Engine& e) {
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>().referenceResolution = {1080, 1920};
        GameObject& background = e.CreateObject("Background", &canvas);
        background.transform().Stretch();
        background.AddComponent<Image>().sprite = "background";

        Box(e, canvas, "Board", {540, 1000}, {1000, 1000}, "board", {1, 1, 1, 1});
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 5; ++column) {
                // Names count from 1, unlike the loops; the drawing tests find tiles by these
                // names.
                std::string tileName =
                    "TileRow" + std::to_string(row + 1) + "Column" + std::to_string(column + 1);
                GameObject& tile =
                    Box(e, canvas, tileName, DemoLayout::TileCentre(row, column),
                        {DemoLayout::kTile, DemoLayout::kTile}, "", DemoLayout::kTileColor);
                tile.GetComponent<Image>()->cornerRadius = 24;
                int level = (row * 5 + column) % 9;
                // The centre must be tested first: its index 12 gives level 3 and an even sum, so
                // the next branch would put "piece4" there. Levels 7 and 8 have no piece, so row
                // 1, column 3 (index 8) stays empty.
                if (row == 2 && column == 2) {
                    Box(e, tile, "Piece", {90, 90}, {150, 150}, "", DemoLayout::kPieceColor);
                } else if (level < 7 && (row + column) % 2 == 0) {
                    Box(e, tile, "Piece", {90, 90}, {160, 160}, "piece" + std::to_string(level + 1),
                        {1, 1, 1, 1});
                }
            }
        }
        Label(e, canvas, "Title", {540, 1760}, {1000, 140}, "Tessaly 5×5 — Ünïcødé", 90,
              {1, 1, 1, 1});
        Label(e, canvas, "Cjk", {540, 1620}, {1000, 110}, "合并 マージ 병합", 80,
              Color::Hex(0xffd43b));
        GameObject& spinner =
            Box(e, canvas, "Spinner", {180, 320}, {160, 160}, "piece7", {1, 1, 1, 1});
        spinner.AddComponent<Spinner>();

        GameObject& meter =
            Box(e, canvas, "Meter", {700, 320}, {500, 60}, "", Color::Hex(0x22304a));
        meter.GetComponent<Image>()->cornerRadius = 30;
        GameObject& fill = e.CreateObject("Fill", &meter);
        fill.transform().Stretch();
        Image& fillImage = fill.AddComponent<Image>();
        fillImage.color = Color::Hex(0x51cf66);
        fillImage.cornerRadius = 30;
        Slider& slider = meter.AddComponent<Slider>();
        slider.fillRect = &fill.transform();
        // The fill then covers 0.6 of the meter's width, 300 of its 500 units.
        slider.SetValue(0.6f);

        GameObject& button =
            Box(e, canvas, "Button", {700, 180}, {420, 120}, "button", {1, 1, 1, 1});
        button.AddComponent<Button>();
        Label(e, button, "Caption", {210, 60}, {400, 110}, "Play again", 56, {1, 1, 1, 1});

        GameObject& sparks = e.CreateObject("Sparks", &canvas);
        sparks.transform().PlaceAt({0, 0}, {10, 10}, {180, 320});
        ParticleSystem& ps = sparks.AddComponent<ParticleSystem>();
        ps.startColor = Color::Hex(0xffe066);
        ps.playOnStart = true;
        ps.count = 24;
        // Short enough for the test that waits 120 frames of 1/60 s, 2 s in all, for the sparks to
        // be gone.
        ps.lifetime = 1.2f;
    });
}

}  // namespace engine::sdl
