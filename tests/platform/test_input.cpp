// Pointer input through the event system: taps, drags, drops and the hit-test switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Hears every pointer event and writes it down with the object's name.
struct Listener : Component,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
    // Has to be set right after AddComponent, as MakeBox does, because Note writes through it
    // without a check.
    std::vector<std::string>* log;
    void Note(const char* what) { log->push_back(std::string(what) + " " + gameObject().name); }
    void OnPointerClick(PointerEventData&) override { Note("tap"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

class InputTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    Engine engine{backend};
    std::vector<std::string> log;
    // These initialisers run in the order of declaration and use the engine and the log, so both
    // must stand above them. The canvas comes before the boxes that hang under it, and the piece
    // comes after the tile so that it lies on top.
    GameObject& canvas = MakeCanvas();
    GameObject& tile = MakeBox("tile", {300, 300});
    GameObject& piece = MakeBox("piece", {700, 700});

    GameObject& MakeCanvas() {
        auto& c = engine.CreateObject("Canvas");
        c.AddComponent<Canvas>();
        c.AddComponent<CanvasScaler>();
        return c;
    }
    GameObject& MakeBox(const std::string& name, Vec2 at) {
        auto& obj = engine.CreateObject(name, &canvas);
        // The box is 100 units square. With the pivot moved to its middle, `at` is its centre and
        // also the screen point the tests press.
        obj.transform().PlaceAt({0, 0}, {100, 100}, at);
        obj.transform().pivot = {0.5f, 0.5f};
        obj.AddComponent<Image>();
        obj.AddComponent<Listener>().log = &log;
        return obj;
    }
    void Frame() { engine.Frame(kFrame); }
    // The centre of an object on screen.
    Vec2 At(GameObject& obj) { return obj.transform().position().xy(); }
};

TEST_F(InputTest, PressAndReleaseInPlaceIsATap) {
    engine.input().Press(At(piece));
    Frame();
    // A shift of 3 across and 3 up is about 4.2 units, small enough to count as holding still, so
    // no drag begins. The tests below move at least 50 units to start one.
    engine.input().Move(At(piece) + Vec2{3, 3});
    engine.input().Release(At(piece) + Vec2{3, 3});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"tap piece"}));
}

TEST_F(InputTest, DragDroppedOnATargetDeliversDropBeforeEnd) {
    auto& sw = piece.AddComponent<HitTestSwitch>();
    engine.input().Press(At(piece));
    engine.input().Move(At(piece) + Vec2{50, 0});
    Frame();
    // The piece was made after the tile and would cover it at (300, 300). With its hits switched
    // off, the drop falls through to the tile.
    sw.blocksHits = false;  // what a drag handler does, so the drop reaches what lies beneath
    piece.transform().SetPosition({300, 300, 0});
    // This second move accounts for the second "drag piece" line; the first came with "begin
    // piece" in the frame before.
    engine.input().Move({300, 300});
    engine.input().Release({300, 300});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin piece", "drag piece", "drag piece", "drop tile",
                                             "end piece"}));
}

TEST_F(InputTest, DroppedPieceThatStillCatchesHitsHidesTheTile) {
    engine.input().Press(At(piece));
    engine.input().Move({300, 300});
    Frame();
    // The listener does not move anything, so the test puts the piece under the pointer itself.
    // Still catching hits, it receives its own drop.
    piece.transform().SetPosition({300, 300, 0});
    engine.input().Release({300, 300});
    Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"begin piece", "drag piece", "drop piece", "end piece"}))
        << "the piece lies on top of the tile";
}

TEST_F(InputTest, DragReleasedOverNothingEndsWithoutADrop) {
    engine.input().Press(At(piece));
    // The point lies outside both boxes. The whole gesture is queued at once and handled in order
    // in one frame, and the drag still ends properly with no drop line.
    engine.input().Move({900, 1500});
    engine.input().Release({900, 1500});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin piece", "drag piece", "end piece"}));
}

TEST_F(InputTest, HiddenAndSwitchedOffObjectsCatchNoHits) {
    auto& cover = MakeBox("cover", {300, 300});  // drawn above the tile
    // Later siblings are drawn above earlier ones and are hit first. Taking away the cover and
    // then the tile leaves nothing, and the canvas itself does not count as a hit.
    EXPECT_EQ(engine.input().Raycast({300, 300}), &cover);
    cover.AddComponent<HitTestSwitch>().blocksHits = false;
    EXPECT_EQ(engine.input().Raycast({300, 300}), &tile);
    tile.SetActive(false);
    EXPECT_EQ(engine.input().Raycast({300, 300}), nullptr);
}

TEST_F(InputTest, SecondSimultaneousTouchIsIgnored) {
    engine.input().Press(At(piece), 0);
    // The second finger presses and lifts while the first is still down. If it were followed too,
    // its complete tap would add "tap tile" to the log.
    engine.input().Press(At(tile), 1);
    engine.input().Release(At(tile), 1);
    engine.input().Release(At(piece), 0);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"tap piece"}));
}

TEST_F(InputTest, ButtonsRunTheirActionsOnATap) {
    auto& obj = engine.CreateObject("button", &canvas);
    obj.transform().PlaceAt({0.5f, 0.5f}, {200, 100});
    obj.AddComponent<Image>();
    int clicks = 0;
    auto& button = obj.AddComponent<Button>();
    button.AddListener([&] { ++clicks; });
    Vec2 at = At(obj);
    engine.input().Press(at);
    // A frame between press and release makes the pressed state visible; with both queued together
    // it would be over before the test could look.
    Frame();
    EXPECT_TRUE(button.pressed());
    engine.input().Release(at);
    Frame();
    EXPECT_EQ(clicks, 1);
    button.interactable = false;
    engine.input().Press(at);
    engine.input().Release(at);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST(CanvasScalerTest, WidthOrHeightWeightSetsThePixelsPerUnit) {
    // The screen is as wide as the reference but taller, so the two weights give different
    // factors. By width it is 1080 / 1080 = 1, and the canvas is 2340 units high. By height it is
    // 2340 / 1920 = 1.21875, and the canvas is about 886 units wide.
    HeadlessBackend backend(1080, 2340);
    Engine engine{backend};
    auto& canvas = engine.CreateObject("Canvas");
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.SetMatchWidthOrHeight(0);
    EXPECT_FLOAT_EQ(scaler.scaleFactor(), 1);
    EXPECT_NEAR(canvas.transform().size().y, 2340, 1e-2);
    scaler.SetMatchWidthOrHeight(1);
    EXPECT_NEAR(scaler.scaleFactor(), 2340.0 / 1920.0, 1e-5);
    EXPECT_NEAR(canvas.transform().size().x, 1080 / (2340.0 / 1920.0), 1e-2);
}

}  // namespace
