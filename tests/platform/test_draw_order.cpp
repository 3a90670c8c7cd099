// The order of drawing and hit testing, with layers of their own inside a canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

using namespace engine;

namespace {

class DrawOrderTest : public ::testing::Test {
  protected:
    // Members are built in declaration order: the engine needs the backend, and MakeCanvas needs
    // the engine.
    HeadlessBackend backend;
    Engine engine{backend};
    GameObject& canvas = MakeCanvas("Canvas", 0);

    GameObject& MakeCanvas(const std::string& name, int order) {
        auto& c = engine.CreateObject(name);
        c.AddComponent<Canvas>().sortingOrder = order;
        c.AddComponent<CanvasScaler>();
        return c;
    }
    GameObject& Box(const std::string& name, GameObject& parent) {
        auto& obj = engine.CreateObject(name, &parent);
        // Boxes share one centre and size, so they overlap at (540, 960) and only the drawing
        // order decides which one a raycast there returns.
        obj.transform().PlaceAt({0.5f, 0.5f}, {200, 200});
        obj.AddComponent<Image>();
        return obj;
    }
    // Gives the object a canvas of its own, which takes it and its children out of the parent's
    // order and sorts them by `order`.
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
    // Order 0 is drawn first as Canvas, tileA, tileB; then come stars at 1, panel at 2 and Overlay
    // at 5. Without its layer, stars would follow tileA directly and lie under tileB.
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"Canvas", "tileA", "tileB", "stars", "panel", "Overlay"}));
    // Overlay is drawn last but has no Image to hit, so the ray falls through to panel.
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
    // The switch sits on the parent, yet it also covers the cell, although the cell's own layer
    // sorts above everything else. With both passed over, the tile underneath gets the hit.
    piece.AddComponent<HitTestSwitch>().blocksHits = false;
    EXPECT_EQ(engine.input().Raycast({540, 960}), &tile);
}

}  // namespace
