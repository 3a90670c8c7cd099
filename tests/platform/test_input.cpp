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

// Drives presses, moves, releases and keys through the engine's input queue and compares what
// handlers hear with an exact, ordered log. A fixture builds a canvas with two boxes whose
// listeners append to one shared log of strings. Tests queue input first and then run a frame,
// because queued events reach handlers in the frame's input step, whereas hit tests through
// Raycast answer at once. Since whole logs are compared, an extra, lost or reordered event fails a
// test. Canvas scaling is checked apart, on an engine with a fixed screen size.
constexpr float kFrame = 1.0f / 60.0f;

// Hears every pointer event and writes it down with the object's name.
struct Listener : Component,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
    // Has no default, so it must be set right after AddComponent, before a frame can deliver an
    // event.
    std::vector<std::string>* log;
    void Note(const char* what) { log->push_back(std::string(what) + " " + gameObject().name); }
    void OnPointerClick(PointerEventData&) override { Note("tap"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

// Member order matters here: the engine is built from the backend, and the boxes are made under
// the canvas and keep a pointer to the log, so those come first. The tile is made before the
// piece, which therefore lies on top wherever the two overlap.
class InputTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    Engine engine{backend};
    std::vector<std::string> log;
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
        obj.transform().PlaceAt({0, 0}, {100, 100}, at);
        // With the pivot in the middle the box is centred on its place: the tile at (300, 300)
        // covers 250 to 350 both ways, and At gives its centre.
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
    // A shift of (3, 3), about 4.2 pixels, is too small to begin a drag, so the release still
    // counts as a tap.
    engine.input().Move(At(piece) + Vec2{3, 3});
    engine.input().Release(At(piece) + Vec2{3, 3});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"tap piece"}));
}

// The first move yields both the begin and a drag, the second another drag; the release then sends
// the drop to the tile before the end goes to the piece.
TEST_F(InputTest, DragDroppedOnATargetDeliversDropBeforeEnd) {
    auto& sw = piece.AddComponent<HitTestSwitch>();
    engine.input().Press(At(piece));
    engine.input().Move(At(piece) + Vec2{50, 0});
    Frame();
    sw.blocksHits = false;  // what a drag handler does, so the drop reaches what lies beneath
    piece.transform().SetPosition({300, 300, 0});
    engine.input().Move({300, 300});
    engine.input().Release({300, 300});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin piece", "drag piece", "drag piece", "drop tile",
                                             "end piece"}));
}

// Here the piece has no HitTestSwitch, so the release at (300, 300) hits the piece itself and it
// receives its own drop.
TEST_F(InputTest, DroppedPieceThatStillCatchesHitsHidesTheTile) {
    engine.input().Press(At(piece));
    engine.input().Move({300, 300});
    Frame();
    piece.transform().SetPosition({300, 300, 0});
    engine.input().Release({300, 300});
    Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"begin piece", "drag piece", "drop piece", "end piece"}))
        << "the piece lies on top of the tile";
}

// All three inputs wait for a single frame and are still handled in order. No object lies at (900,
// 1500), so no drop is sent, but the dragged piece still hears its end.
TEST_F(InputTest, DragReleasedOverNothingEndsWithoutADrop) {
    engine.input().Press(At(piece));
    engine.input().Move({900, 1500});
    engine.input().Release({900, 1500});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin piece", "drag piece", "end piece"}));
}

// Runs no frame: Raycast must follow each change immediately, going from the cover to the tile
// beneath and then to null, as the canvas itself catches nothing.
TEST_F(InputTest, HiddenAndSwitchedOffObjectsCatchNoHits) {
    auto& cover = MakeBox("cover", {300, 300});  // drawn above the tile
    EXPECT_EQ(engine.input().Raycast({300, 300}), &cover);
    cover.AddComponent<HitTestSwitch>().blocksHits = false;
    EXPECT_EQ(engine.input().Raycast({300, 300}), &tile);
    tile.SetActive(false);
    EXPECT_EQ(engine.input().Raycast({300, 300}), nullptr);
}

// Pointer 1 goes down and up on the tile while pointer 0 holds the piece. Had it been followed,
// the log would also hold "tap tile".
TEST_F(InputTest, SecondSimultaneousTouchIsIgnored) {
    engine.input().Press(At(piece), 0);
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
    Frame();
    // The press and the release are in separate frames so that the held state can be seen between
    // them.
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

// Weight 0 matches the width: 1080 / 1080 = 1, leaving the canvas 2340 high. Weight 1 matches the
// height: 2340 / 1920 = 1.21875, making it about 886.15 wide. Both are expected with no frame in
// between.
TEST(CanvasScalerTest, WidthOrHeightWeightSetsThePixelsPerUnit) {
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

// Aims its drop 400 pixels up when the pointer is a finger, as the game holds a piece above one.
struct Lifter : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::vector<bool> touches;
    void OnBeginDrag(PointerEventData& data) override {
        touches.push_back(data.touch);
        if (data.touch)
            data.dropOffset = {0, 400};
        // The result is not checked for null, so an object with a Lifter must also carry a
        // HitTestSwitch.
        GetComponent<HitTestSwitch>()->blocksHits = false;
    }
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
};

TEST_F(InputTest, AFingersDropGoesWhereItsHandlerAimsAMouseDropUnderThePointer) {
    GameObject& carried = engine.CreateObject("carried", &canvas);
    carried.transform().PlaceAt({0, 0}, {100, 100}, {1000, 1000});
    carried.AddComponent<Image>();
    carried.AddComponent<HitTestSwitch>();
    auto& lifter = carried.AddComponent<Lifter>();
    for (bool touch : {true, false}) {
        log.clear();
        engine.input().Press({1000, 1000}, 0, touch);
        engine.input().Move({300, 100}, 0, touch);
        // The finger lets go at y = -100, and the offset of 400 aims the drop at (300, 300), the
        // tile's centre. The mouse lets go there directly; an offset left over from the finger's
        // round would send its drop to y = 700 and miss.
        engine.input().Release({300, touch ? -100.0f : 300.0f}, 0, touch);
        Frame();
        EXPECT_EQ(log, (std::vector<std::string>{"drop tile"})) << (touch ? "finger" : "mouse");
        // The drag's begin turned this off; unless it is turned on again, the next round's press
        // would pass through the object and start no drag.
        carried.GetComponent<HitTestSwitch>()->blocksHits = true;
    }
    EXPECT_EQ(lifter.touches, (std::vector<bool>{true, false}));
}

// Writes down every key it hears, with its object's name.
struct KeyListener : Component, IKeyHandler {
    std::vector<std::string>* log;
    void OnKey(const KeyEventData& key) override {
        // The name comes first here, unlike in Listener, and shift adds a suffix, as in "first
        // Tab+shift".
        log->push_back(gameObject().name + " " + key.key + (key.shift ? "+shift" : ""));
    }
};

// One key goes to both active listeners before the next key is handled, and the switched-off
// object hears neither. The listeners carry no Image, so hearing keys does not depend on having
// one.
TEST_F(InputTest, KeysReachTheDrawnKeyHandlersInDrawingOrderInTheInputStep) {
    GameObject& first = engine.CreateObject("first", &canvas);
    first.AddComponent<KeyListener>().log = &log;
    GameObject& hidden = engine.CreateObject("hidden", &canvas);
    hidden.AddComponent<KeyListener>().log = &log;
    hidden.SetActive(false);
    GameObject& second = engine.CreateObject("second", &canvas);
    second.AddComponent<KeyListener>().log = &log;
    engine.input().QueueKey("ArrowLeft");
    engine.input().QueueKey("Tab", true);
    EXPECT_TRUE(engine.input().hasQueuedInput());
    EXPECT_TRUE(log.empty()) << "nothing before the input step";
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first ArrowLeft", "second ArrowLeft",
                                             "first Tab+shift", "second Tab+shift"}));
    EXPECT_FALSE(engine.input().hasQueuedInput());
}
