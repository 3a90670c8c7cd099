// The order of drawing and hit testing, with layers of their own inside a canvas.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

using namespace engine;

namespace {

// Builds small trees of overlapping boxes and reads their order in two ways: Order() lists the
// names as VisitDrawOrder hands them out, lowest first, and Raycast gives the topmost object that
// takes hits. A canvas inside another is a layer of its own while it is enabled and overrides
// sorting; it then leaves its place among its siblings and is sorted by its number. Otherwise its
// object is drawn in plain tree order. No frame is needed between a change and the next reading.
class DrawOrderTest : public ::testing::Test {
  protected:
    // The order of these three matters: members are initialised as declared, and MakeCanvas
    // already uses the engine, which is built on the backend.
    HeadlessBackend backend;
    Engine engine{backend};
    GameObject& canvas = MakeCanvas("Canvas", 0);

    GameObject& MakeCanvas(const std::string& name, int order) {
        auto& c = engine.CreateObject(name);
        c.AddComponent<Canvas>().sortingOrder = order;
        c.AddComponent<CanvasScaler>();
        return c;
    }
    // A box sits at the middle of its parent, so nested or not, the boxes all cover the point
    // (540, 960) and a ray there meets the whole stack.
    GameObject& Box(const std::string& name, GameObject& parent) {
        auto& obj = engine.CreateObject(name, &parent);
        obj.transform().PlaceAt({0.5f, 0.5f}, {200, 200});
        obj.AddComponent<Image>();
        return obj;
    }
    // The number alone would not lift the object; overrideSorting makes it count.
    void Lift(GameObject& obj, int order) {
        auto& layer = obj.AddComponent<Canvas>();
        layer.overrideSorting = true;
        layer.sortingOrder = order;
    }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        VisitDrawOrder(engine, [&](GameObject& o) {
            names.push_back(o.name);
            return true;
        });
        return names;
    }
};

TEST_F(DrawOrderTest, NestedLayersDrawAboveLaterSiblingsAndBelowHigherOrders) {
    auto& tileA = Box("tileA", canvas);
    auto& stars = Box("stars", tileA);
    Box("tileB", canvas);
    auto& panel = Box("panel", canvas);
    Lift(stars, 1);
    Lift(panel, 2);
    MakeCanvas("Overlay", 5);
    // Tree order would put stars right after tileA. With order 1 it waits for the whole of Canvas
    // (0), then come panel (2) and Overlay (5).
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"Canvas", "tileA", "tileB", "stars", "panel", "Overlay"}));
    // Overlay is drawn later still but holds no box, so the panel is the topmost hit.
    EXPECT_EQ(engine.input().Raycast({540, 960}), &panel);
    panel.SetActive(false);
    EXPECT_EQ(engine.input().Raycast({540, 960}), &stars) << "the lifted effect is on top";
    tileA.SetActive(false);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Canvas", "tileB", "Overlay"}))
        << "a layer under an inactive object is not drawn";
}

TEST_F(DrawOrderTest, ALayerBelowASwitchedOffObjectCatchesNoHits) {
    auto& tile = Box("tile", canvas);
    auto& piece = Box("piece", canvas);
    auto& cell = Box("cell", piece);
    Lift(cell, 1);
    EXPECT_EQ(engine.input().Raycast({540, 960}), &cell);
    // The switch sits on the parent, yet it must also reach the cell in its lifted layer; going by
    // draw order alone, the cell would still be hit.
    piece.AddComponent<HitTestSwitch>().blocksHits = false;
    EXPECT_EQ(engine.input().Raycast({540, 960}), &tile);
}

// The nested layers are found among the engine's canvases, a list kept until the tree changes:
// every change below must show in the very next visit, frame or not.
TEST_F(DrawOrderTest, NestedLayersFollowEveryChangeOfTheTreeAndTheirCanvases) {
    auto& tileA = Box("tileA", canvas);
    auto& stars = Box("stars", tileA);
    auto& tileB = Box("tileB", canvas);
    auto& other = MakeCanvas("Other", 1);
    auto& loose = engine.CreateObject("loose");  // no canvas: not drawn, nor anything below it
    engine.Frame(1.0f / 60);
    // This visit also fills the kept list, so the first step below starts from a list that its
    // change makes out of date.
    ASSERT_EQ(Order(), (std::vector<std::string>{"Canvas", "tileA", "stars", "tileB", "Other"}));
    Canvas* lifted = nullptr;
    GameObject* spark = nullptr;

    using Names = std::vector<std::string>;
    struct Step {
        const char* what;
        std::function<void()> change;
        Names order;
    };
    // The steps share one tree and build on each other, so they cannot be reordered or run alone;
    // lifted and spark are set by earlier steps for later ones.
    const Step steps[] = {
        {"a canvas added at run time lifts its object",
         [&] {
             lifted = &stars.AddComponent<Canvas>();
             lifted->overrideSorting = true;
             lifted->sortingOrder = 2;
         },
         {"Canvas", "tileA", "tileB", "Other", "stars"}},
        {"its order lowered",
         [&] { lifted->sortingOrder = 0; },
         {"Canvas", "tileA", "tileB", "stars", "Other"}},
        {"its parent switched off", [&] { tileA.SetActive(false); }, {"Canvas", "tileB", "Other"}},
        {"moved under an active object of another canvas",
         [&] { stars.SetParent(&other, false); },
         {"Canvas", "tileB", "stars", "Other"}},
        {"that canvas switched off", [&] { other.SetActive(false); }, {"Canvas", "tileB"}},
        {"moved under an object of no canvas",
         [&] {
             // Switched on again, so that stars can be missing for one reason alone: loose has no
             // canvas above it.
             other.SetActive(true);
             stars.SetParent(&loose, false);
         },
         {"Canvas", "tileB", "Other"}},
        {"back under the first canvas, no longer overriding",
         [&] {
             stars.SetParent(&tileB, false);
             lifted->overrideSorting = false;
         },
         {"Canvas", "tileB", "stars", "Other"}},
        {"overriding again, then switched off",
         [&] {
             lifted->overrideSorting = true;
             lifted->SetEnabled(false);
         },
         {"Canvas", "tileB", "stars", "Other"}},
        {"a second lifted object created beside it",
         [&] {
             lifted->SetEnabled(true);
             spark = &Box("spark", tileB);
             // Two layers of order 0 now tie, and the tree decides: stars comes first as the older
             // child of tileB, until the next step moves spark to index 0.
             Lift(*spark, 0);
         },
         {"Canvas", "tileB", "stars", "spark", "Other"}},
        {"moved before its sibling in the tree",
         [&] { spark->SetSiblingIndex(0); },
         {"Canvas", "tileB", "spark", "stars", "Other"}},
    };
    // Checked twice: at once, for a list refreshed only by a frame, and after a frame, for one
    // that the frame spoils.
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Order(), step.order) << step.what;
        engine.Frame(1.0f / 60);
        EXPECT_EQ(Order(), step.order) << step.what << ", a frame later";
    }

    // Destroyed mid-frame: drawn until its removal at the end of the frame, then gone.
    struct Destroyer : Component {
        GameObject* target = nullptr;
        std::function<Names()> order;
        Names seen;
        void Update() override {
            if (!target)
                return;
            engine::Destroy(target);
            target = nullptr;
            // Read within the same Update, right after the request, while spark still has to be
            // listed.
            seen = order();
        }
    };
    auto& destroyer = loose.AddComponent<Destroyer>();
    destroyer.target = spark;
    destroyer.order = [this] { return Order(); };
    engine.Frame(1.0f / 60);
    EXPECT_EQ(destroyer.seen, (Names{"Canvas", "tileB", "spark", "stars", "Other"}));
    EXPECT_EQ(Order(), (Names{"Canvas", "tileB", "stars", "Other"}));
}

}  // namespace
