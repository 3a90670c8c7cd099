/*
 * Works out where a rectangle lies from its anchors, pivot, offset, turn and scale, and maps
 * points between its own space, its parent's and the screen. A size depends on the parent's size,
 * so sizes are resolved from the root down, while the maps are multiplied from the rectangle up.
 * Only the cosines and sines of the last turn are cached, so a change to the public fields shows
 * in the next query. The setters work backwards from a wanted size or position to the stored
 * fields.
 */
#include "platform/rect_transform.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->size() : Vec2{0, 0};
}

Vec2 RectTransform::SizeIn(Vec2 parent) const {
    return {sizeDelta.x + (anchorMax.x - anchorMin.x) * parent.x,
            sizeDelta.y + (anchorMax.y - anchorMin.y) * parent.y};
}

Vec2 RectTransform::size() const {
    return SizeIn(ParentSize());
}

// Solves SizeIn for sizeDelta, so the size holds only until the anchors or the parent's size
// change.
void RectTransform::SetSize(Vec2 wanted) {
    Vec2 parent = ParentSize();
    sizeDelta = {wanted.x - (anchorMax.x - anchorMin.x) * parent.x,
                 wanted.y - (anchorMax.y - anchorMin.y) * parent.y};
}

void RectTransform::PlaceAt(Vec2 point, Vec2 wanted, Vec2 offset) {
    anchorMin = anchorMax = pivot = point;
    sizeDelta = wanted;
    anchoredPosition = offset;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With left 10 and right 30 in a parent 400 wide, sizeDelta.x is -40 and the width 360; the
    // offset of -10 puts the centre at 190, halfway between 10 and 370.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

// The point of the parent's rectangle (relative to the parent's pivot) from which the anchored
// position is measured: between the anchors, chosen by this rectangle's pivot.
Vec2 RectTransform::AnchorReferenceIn(const RectTransform* p, Vec2 ps) const {
    if (!p)
        return {0, 0};
    Vec2 parentMin = Vec2{-p->pivot.x, -p->pivot.y}.Scale(ps);
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {parentMin.x + ax * ps.x, parentMin.y + ay * ps.y};
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    return p ? AnchorReferenceIn(p, p->size()) : Vec2{0, 0};
}

Vec3 RectTransform::localPosition() const {
    Vec2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localZ};
}

void RectTransform::SetLocalPosition(Vec3 position) {
    // The reference depends on the anchors, the pivot and the parent's size, so set those first:
    // changing them afterwards moves the rectangle.
    anchoredPosition = position.xy() - AnchorReference();
    localZ = position.z;
}

namespace {
// The float's bits (std::bit_cast is missing from the browser build's C++ library).
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

bool SameBits(const Vec3& a, const Vec3& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}
}  // namespace

const RectTransform::Turn& RectTransform::TurnOf() const {
    // Comparing bits lets a NaN angle match itself instead of being computed afresh at every call.
    // A new rectangle's zero angles already match the defaults of turn_.
    if (!SameBits(turn_.angles, localEulerAngles)) {
        turn_.angles = localEulerAngles;
        turn_.cx = std::cos(localEulerAngles.x * kDegToRad);
        turn_.sx = std::sin(localEulerAngles.x * kDegToRad);
        turn_.cy = std::cos(localEulerAngles.y * kDegToRad);
        turn_.sy = std::sin(localEulerAngles.y * kDegToRad);
        turn_.cz = std::cos(localEulerAngles.z * kDegToRad);
        turn_.sz = std::sin(localEulerAngles.z * kDegToRad);
    }
    return turn_;
}

Affine RectTransform::LocalToParentIn(const RectTransform* parent, Vec2 parentSize) const {
    const Turn& t = TurnOf();
    // The plane part of the turn about z, then x, then y, seen straight on.
    float a = t.cy * t.cz + t.sy * t.sx * t.sz;
    // The local x axis maps to (a, b) and the y axis to (c, d); without turns about x and y these
    // are (cz, sz) and (-sz, cz).
    float c = -t.cy * t.sz + t.sy * t.sx * t.cz;
    float b = t.cx * t.sz;
    float d = t.cx * t.cz;
    Vec2 pos = AnchorReferenceIn(parent, parentSize) + anchoredPosition;
    return {a * localScale.x, b * localScale.x, c * localScale.y, d * localScale.y, pos.x, pos.y};
}

Affine RectTransform::LocalToParent() const {
    RectTransform* p = parentRect();
    return LocalToParentIn(p, p ? p->size() : Vec2{0, 0});
}

Affine RectTransform::LocalToWorld() const {
    // The chain up to the root, whose sizes are then made top down, each from its parent's.
    constexpr int kMaxDepth = 64;
    std::array<const RectTransform*, kMaxDepth> chain;
    int depth = 0;
    for (const RectTransform* r = this; r; r = r->parentRect()) {
        if (depth == kMaxDepth) {
            // Deeper than any interface: level by level.
            Affine m = LocalToParent();
            for (RectTransform* p = parentRect(); p; p = p->parentRect())
                m = p->LocalToParent() * m;
            return m;
        }
        chain[static_cast<size_t>(depth++)] = r;
    }
    // The size of chain[i]'s parent (floats, so that nothing is filled in before it is made).
    std::array<float, kMaxDepth> parentWidth, parentHeight;
    Vec2 parentSize{0, 0};
    // The root is last in the chain and sees a parent of size zero, as in ParentSize; each size
    // made here is the parent size for the next level down.
    for (int i = depth - 1; i >= 0; --i) {
        parentWidth[static_cast<size_t>(i)] = parentSize.x;
        parentHeight[static_cast<size_t>(i)] = parentSize.y;
        parentSize = chain[static_cast<size_t>(i)]->SizeIn(parentSize);
    }
    auto local = [&](int i) {
        auto at = static_cast<size_t>(i);
        return chain[at]->LocalToParentIn(i + 1 < depth ? chain[at + 1] : nullptr,
                                          {parentWidth[at], parentHeight[at]});
    };
    // Multiplied from this rectangle upwards, as the maps always were.
    Affine m = local(0);
    for (int i = 1; i < depth; ++i)
        m = local(i) * m;
    return m;
}

Vec3 RectTransform::position() const {
    Affine m = LocalToWorld();
    float z = localZ;
    // Depths simply add up along the chain; turns and scales do not change them.
    for (RectTransform* p = parentRect(); p; p = p->parentRect())
        z += p->localZ;
    return {m.tx, m.ty, z};
}

void RectTransform::SetPosition(Vec3 world) {
    RectTransform* p = parentRect();
    Vec2 local = p ? p->InverseTransformPoint(world.xy()) : world.xy();
    float parentZ = p ? p->position().z : 0;
    SetLocalPosition({local.x, local.y, world.z - parentZ});
}

float RectTransform::rotationZ() const {
    Affine m = LocalToWorld();
    // The angle comes from where the x axis ends up on screen, so the turns and scales of all
    // ancestors count.
    float angle = std::atan2(m.b, m.a) / kDegToRad;
    float rounded = std::round(angle);
    // Removes rounding noise from the trigonometry: 89.9996 is returned as 90, while 89.99 stays.
    if (std::fabs(angle - rounded) < 1e-3f)
        angle = rounded;
    return NormalizeDegrees(angle);
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    Affine m = LocalToWorld();
    Vec2 lo = rectMin();
    Vec2 s = size();
    return {m.Apply(lo), m.Apply({lo.x, lo.y + s.y}), m.Apply({lo.x + s.x, lo.y + s.y}),
            m.Apply({lo.x + s.x, lo.y})};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Affine m = LocalToWorld();
    // A zero scale flattens the rectangle to a line or a point, which has no inverse map and
    // contains nothing.
    if (m.Determinant() == 0)
        return false;
    Vec2 local = m.Inverse().Apply(screen);
    Vec2 lo = rectMin();
    Vec2 s = size();
    // All four edges count as inside.
    return local.x >= lo.x && local.x <= lo.x + s.x && local.y >= lo.y && local.y <= lo.y + s.y;
}

bool RectTransform::ScreenPointToWorldPointInRectangle(Vec2 screen, Vec3& world) const {
    if (LocalToWorld().Determinant() == 0)
        return false;
    world = {screen.x, screen.y, position().z};
    return true;
}

}  // namespace engine
