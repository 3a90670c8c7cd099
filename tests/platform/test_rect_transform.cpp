// Rectangle layout: anchors, pivots, turns and re-parenting.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/headless_backend.h"
#include "platform/rect_transform.h"

using namespace engine;

namespace {

// Each axis is checked on its own to within 0.001, because corners and pivots come out of float
// sines and products and need not hit the exact number. EXPECT rather than ASSERT lets a miss in x
// still report y, and the text says which case it was.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// The same map to the bit (the sign of a zero included).
bool SameBits(const Affine& m, const Affine& n) {
    // With == on floats, 0.0f and -0.0f would count as equal, so the bit patterns are compared
    // instead.
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    return bits(m.a) == bits(n.a) && bits(m.b) == bits(n.b) && bits(m.c) == bits(n.c) &&
           bits(m.d) == bits(n.d) && bits(m.tx) == bits(n.tx) && bits(m.ty) == bits(n.ty);
}

// The order of the members matters: the engine is built on the backend, and MakeRoot needs the
// finished engine. They are destroyed in reverse, so the backend outlives the engine. Each test
// gets its own fixture, so the root starts without children.
class RectTest : public ::testing::Test {
  protected:
    HeadlessBackend backend;
    Engine engine{backend};
    // A 1000 x 1000 root rectangle whose lower left corner is at (0, 0).
    GameObject& root = MakeRoot();
    GameObject& MakeRoot() {
        auto& r = engine.CreateObject("root");
        r.transform().PlaceAt({0.5f, 0.5f}, {1000, 1000}, {500, 500});
        return r;
    }
};

struct LayoutCase {
    const char* name;
    // For an unturned rectangle, the size is the span between the anchors plus sizeDelta, and
    // anchoredPosition is the pivot's offset from the anchors.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 lowerLeft, upperRight;  // expected world corners
};

TEST_F(RectTest, AnchorsPivotAndAnchoredPositionPlaceTheRectangle) {
    // In "right pivot" the pivot stands at (500, 500) and all 200 of the width lies to its left,
    // hence x from 300 to 500. In "stretched" the anchors span the whole 1000 x 1000, so a
    // sizeDelta of (-100, -200) leaves 900 x 800, centred: 50 to 950 across and 100 to 900 up.
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {400, 450},
         {600, 550}},
        {"offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -50},
         {200, 100},
         {500, 400},
         {700, 500}},
        {"left pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0.5f},
         {0, 0},
         {200, 100},
         {500, 450},
         {700, 550}},
        {"right pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0.5f},
         {0, 0},
         {200, 100},
         {300, 450},
         {500, 550}},
        {"corner anchor", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {10, 20}, {60, 70}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100}, {950, 900}},
        {"stretched, pivot moves", {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 100}, {0, 0}, {1000, 100}},
    };
    for (const auto& c : cases) {
        auto& obj = engine.CreateObject(c.name, &root);
        RectTransform& r = obj.transform();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchoredPosition;
        r.sizeDelta = c.sizeDelta;
        // Corners 0 and 2 are opposite each other, so together they fix both the place and the
        // size of a rectangle that is not turned.
        auto corners = r.GetWorldCorners();
        ExpectNear(corners[0], c.lowerLeft, std::string(c.name) + ": lower left");
        ExpectNear(corners[2], c.upperRight, std::string(c.name) + ": upper right");
    }
}

TEST_F(RectTest, SettingThePivotOrAnchorsKeepsTheAnchoredPosition) {
    auto& obj = engine.CreateObject("piece", &root);
    RectTransform& r = obj.transform();
    r.PlaceAt({0.5f, 0.5f}, {200, 100}, {30, 40});
    // The pivot point stays at 500 + 30 = 530 and the rectangle moves around it: with the pivot on
    // its right edge, the 200 of width now reaches from 330 to 530.
    r.pivot = {1, 0.5f};
    EXPECT_EQ(r.anchoredPosition, (Vec2{30, 40}));
    ExpectNear(r.position().xy(), {530, 540}, "the pivot sits where the anchored position says");
    // The anchor moves from x = 500 to x = 0 while the offset of 30 stays, so this time the
    // rectangle itself jumps on screen.
    r.anchorMin = r.anchorMax = {0, 0.5f};
    EXPECT_EQ(r.anchoredPosition, (Vec2{30, 40}));
    ExpectNear(r.position().xy(), {30, 540}, "moved with its anchors");
}

TEST_F(RectTest, SetPositionPlacesThePivotOnScreen) {
    auto& obj = engine.CreateObject("piece", &root);
    RectTransform& r = obj.transform();
    r.PlaceAt({0, 1}, {100, 100});
    r.SetPosition({250, 750, 0});
    ExpectNear(r.position().xy(), {250, 750}, "pivot");
    // The upper left anchor is at (0, 1000) in the root, so the offset is 250 - 0 across and 750 -
    // 1000 = -250 up.
    ExpectNear(r.anchoredPosition, {250, -250}, "relative to the upper left anchor");
}

TEST_F(RectTest, TurnedAndScaledParentsCarryTheirChildren) {
    auto& holder = engine.CreateObject("holder", &root);
    holder.transform().PlaceAt({0.5f, 0.5f}, {200, 100});
    holder.transform().Rotate(90);
    holder.transform().localScale = {2, 2, 1};
    auto& cell = engine.CreateObject("cell", &holder);
    cell.transform().PlaceAt({0.5f, 0.5f}, {50, 50}, {50, 0});
    // The offset (50, 0) is doubled to (100, 0) by the holder's scale, then turned by 90 degrees
    // to (0, 100), and added to the holder's centre (500, 500).
    ExpectNear(cell.transform().position().xy(), {500, 600}, "right of centre turns to above");
    EXPECT_FLOAT_EQ(cell.transform().rotationZ(), 90);
    // The cell's 50 x 50 is doubled too, so it covers 450 to 550 across and 550 to 650 up. At its
    // unscaled size it would end at 625 and miss the first point; the second lies 10 beyond its
    // right edge.
    EXPECT_TRUE(cell.transform().ContainsScreenPoint({500, 640}));
    EXPECT_FALSE(cell.transform().ContainsScreenPoint({560, 600}));
    holder.transform().Rotate(-90);
    holder.transform().Rotate(-90);
    // 90 - 90 - 90 is -90, which reads back as the equal positive turn.
    EXPECT_FLOAT_EQ(holder.transform().localRotationZ(), 270);
}

// The maps keep the sines of the last turn and make each level's size once per walk up the tree:
// a rectangle turned again and again, and rectangles of every depth, must read as made afresh.
TEST_F(RectTest, MapsFollowEveryTurnAndEveryDepthExactly) {
    auto& turned = engine.CreateObject("turned", &root);
    turned.transform().PlaceAt({0.5f, 0.5f}, {200, 100}, {30, -20});
    // The steps are chosen to catch sines kept too long: -0.0f equals 0 under == yet has a sine of
    // -0, x and y change while z stays at 37.5, and the first turn comes back at the end.
    const Vec3 turns[] = {{0, 0, 90},     {0, 0, 0},        {0, 0, -0.0f}, {0, 0, 37.5f},
                          {20, 0, 37.5f}, {20, -45, 37.5f}, {0, 0, 0},     {0, 0, 90}};
    for (const Vec3& angles : turns) {
        turned.transform().localEulerAngles = angles;
        // This rectangle has no earlier turn to remember, so it serves as the reference for the
        // one that is turned repeatedly.
        auto& fresh = engine.CreateObject("fresh", &root);
        fresh.transform().PlaceAt({0.5f, 0.5f}, {200, 100}, {30, -20});
        fresh.transform().localEulerAngles = angles;
        Affine a = turned.transform().LocalToWorld(), b = fresh.transform().LocalToWorld();
        std::string what = "turned to " + std::to_string(angles.x) + ", " +
                           std::to_string(angles.y) + ", " + std::to_string(angles.z);
        EXPECT_TRUE(SameBits(a, b)) << what;
        // In the parent: the turn about z, then x, then y, seen straight on, made from this turn's
        // own sines (the sign of a zero included).
        float cx = std::cos(angles.x * kDegToRad), sx = std::sin(angles.x * kDegToRad);
        float cy = std::cos(angles.y * kDegToRad), sy = std::sin(angles.y * kDegToRad);
        float cz = std::cos(angles.z * kDegToRad), sz = std::sin(angles.z * kDegToRad);
        // With x and y at 0 this comes down to the plain turn cz, sz, -sz, cz. Keep the terms
        // grouped as they are, since the comparison is to the bit and another grouping may round
        // differently. The last two values are the anchored position, as the anchors meet at the
        // root's centre.
        Affine expected{cy * cz + sy * sx * sz, cx * sz, -cy * sz + sy * sx * cz, cx * cz, 30, -20};
        a = turned.transform().LocalToParent();
        EXPECT_TRUE(SameBits(a, expected)) << what << ", in the parent";
        EXPECT_EQ(turned.transform().rotationZ(), fresh.transform().rotationZ()) << what;
        engine.Destroy(&fresh);
        engine.Frame(1.0f / 60);
    }

    // Chains of stretched rectangles, each 2 smaller than its parent and 1 further right, below
    // and above the depth the maps handle in one pass; the parent's size changed between reads.
    for (int depth : {1, 5, 63, 64, 65, 90}) {
        GameObject* obj = &root;
        for (int i = 0; i < depth; ++i) {
            obj = &engine.CreateObject("level", obj);
            // One unit of margin on each side plus a shift of 1 puts the left edge 2 further in,
            // leaves the right edge in line with the parent's, and moves bottom and top in by 1.
            obj->transform().Stretch(1, 1, 1, 1);
            obj->transform().anchoredPosition.x += 1;
        }
        // Only the root is resized, while the deepest rectangle is read, so a size remembered from
        // the first round would show in the second.
        for (float side : {1000.0f, 800.0f}) {
            root.transform().SetSize({side, side});
            auto corners = obj->transform().GetWorldCorners();
            std::string what = std::to_string(depth) + " deep in " + std::to_string(side);
            float shrink = static_cast<float>(depth);
            // At depth 5 and side 800 the root begins at 100, so the lower left is (110, 105) and
            // the upper right is (900, 895).
            float x0 = 500 - side / 2 + shrink * 2, y0 = 500 - side / 2 + shrink;
            ExpectNear(corners[0], {x0, y0}, what + ", lower left");
            ExpectNear(corners[2], {x0 + side - 2 * shrink, y0 + side - 2 * shrink},
                       what + ", upper right");
        }
        root.transform().SetSize({1000, 1000});
        // The chain's first link was added to the root last, so it is the last child; "turned"
        // stays in front of it.
        engine.Destroy(root.GetChild(root.childCount() - 1));
        engine.Frame(1.0f / 60);
    }
}

TEST_F(RectTest, ReparentingKeepsThePlaceTurnAndSizeOnScreen) {
    auto& a = engine.CreateObject("a", &root);
    a.transform().PlaceAt({0, 0}, {300, 300}, {100, 100});
    a.transform().Rotate(-90);
    auto& b = engine.CreateObject("b", &root);
    b.transform().PlaceAt({1, 1}, {200, 200}, {-150, -150});
    b.transform().localScale = {0.5f, 0.5f, 1};
    auto& piece = engine.CreateObject("piece", &a);
    piece.transform().PlaceAt({0.5f, 0.5f}, {80, 40}, {20, 10});
    auto before = piece.transform().GetWorldCorners();
    piece.SetParent(&b, true);
    auto after = piece.transform().GetWorldCorners();
    // Comparing the corners one by one also checks the turn: a half turn would keep the same
    // outline but swap opposite corners.
    for (int i = 0; i < 4; ++i)
        ExpectNear(after[i], before[i], "corner " + std::to_string(i));
    EXPECT_EQ(piece.parent(), &b);
    EXPECT_EQ(b.childCount(), 1);
    EXPECT_EQ(a.childCount(), 0);
    piece.SetParent(&a, false);
    // Moving under b, which is scaled by 0.5, needed a local scale of 1 / 0.5 = 2 to keep the size
    // on screen. That 2 stays when the piece goes back to a, so it is now drawn larger than at
    // first.
    EXPECT_EQ(piece.transform().localScale.x, 2) << "local values kept without worldPositionStays";
}

TEST_F(RectTest, SiblingOrderAndChildLookups) {
    auto& a = engine.CreateObject("a", &root);
    auto& b = engine.CreateObject("b", &root);
    EXPECT_EQ(root.GetChild(0), &a);
    // The root has two children, so 2 is the first index past the end; an index out of range gives
    // null.
    EXPECT_EQ(root.GetChild(2), nullptr);
    EXPECT_EQ(root.GetChild(-1), nullptr);
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(root.FindChild("a"), &a);
    root.SetParent(&a);  // a loop is refused
    EXPECT_EQ(root.parent(), nullptr);
}

}  // namespace
