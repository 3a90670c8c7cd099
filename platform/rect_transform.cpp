/*
 * Turns anchors, pivots and offsets into sizes, positions and matrices for nested rectangles.
 * Nothing is cached: size() climbs through the parents' sizes and LocalToWorld() multiplies
 * matrices up to the root, so a changed field shows at the next call. Positions pass through
 * AnchorReference(), which localPosition() adds and SetLocalPosition() takes away. The size and
 * position setters solve for the stored fields under the current anchors, pivot and parents, so
 * those have to be set first.
 */
#include "platform/rect_transform.h"

#include <cmath>

namespace engine {

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Vec2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->size() : Vec2{0, 0};
}

Vec2 RectTransform::size() const {
    Vec2 parent = ParentSize();
    return {sizeDelta.x + (anchorMax.x - anchorMin.x) * parent.x,
            sizeDelta.y + (anchorMax.y - anchorMin.y) * parent.y};
}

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
    // With margins of 10 left and 30 right in a parent 100 wide, the width is 100 - 40 = 60 and
    // the centre moves by -10 to 40, so the rectangle runs from 10 to 70.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

// The point of the parent's rectangle (relative to the parent's pivot) from which the anchored
// position is measured: between the anchors, chosen by this rectangle's pivot.
Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p)
        return {0, 0};
    Vec2 ps = p->size();
    Vec2 parentMin = p->rectMin();
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    // Measured from the parent's pivot: a parent 200 wide with its pivot at 0.5 starts at -100, so
    // both anchors at 0.25 give -50.
    return {parentMin.x + ax * ps.x, parentMin.y + ay * ps.y};
}

Vec3 RectTransform::localPosition() const {
    Vec2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localZ};
}

void RectTransform::SetLocalPosition(Vec3 position) {
    anchoredPosition = position.xy() - AnchorReference();
    localZ = position.z;
}

Affine RectTransform::LocalToParent() const {
    float cx = std::cos(localEulerAngles.x * kDegToRad),
          sx = std::sin(localEulerAngles.x * kDegToRad);
    float cy = std::cos(localEulerAngles.y * kDegToRad),
          sy = std::sin(localEulerAngles.y * kDegToRad);
    float cz = std::cos(localEulerAngles.z * kDegToRad),
          sz = std::sin(localEulerAngles.z * kDegToRad);
    // The plane part of the turn about z, then x, then y, seen straight on.
    float a = cy * cz + sy * sx * sz;
    float c = -cy * sz + sy * sx * cz;
    float b = cx * sz;
    float d = cx * cz;
    Vec3 pos = localPosition();
    // (a, b) is where the local x axis goes and (c, d) where y goes, so each pair takes its own
    // axis's scale.
    return {a * localScale.x, b * localScale.x, c * localScale.y, d * localScale.y, pos.x, pos.y};
}

Affine RectTransform::LocalToWorld() const {
    Affine m = LocalToParent();
    for (RectTransform* p = parentRect(); p; p = p->parentRect())
        m = p->LocalToParent() * m;
    return m;
}

Vec3 RectTransform::position() const {
    Affine m = LocalToWorld();
    float z = localZ;
    // Depths just add up, whatever the parents' turns and scales, which lets SetPosition()
    // subtract the parent's total.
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
    float angle = std::atan2(m.b, m.a) / kDegToRad;
    float rounded = std::round(angle);
    // Snapping comes before normalising: noise of -0.0001 would otherwise come out as nearly 360
    // instead of 0.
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
    // A scale of 0 flattens the rectangle, and such a matrix has no inverse.
    if (m.Determinant() == 0)
        return false;
    // Testing in local space keeps the bounds upright however the rectangle is turned. Edges count
    // as inside, so two rectangles that touch both contain a point on their shared edge.
    Vec2 local = m.Inverse().Apply(screen);
    Vec2 lo = rectMin();
    Vec2 s = size();
    return local.x >= lo.x && local.x <= lo.x + s.x && local.y >= lo.y && local.y <= lo.y + s.y;
}

bool RectTransform::ScreenPointToWorldPointInRectangle(Vec2 screen, Vec3& world) const {
    if (LocalToWorld().Determinant() == 0)
        return false;
    world = {screen.x, screen.y, position().z};
    return true;
}

}  // namespace engine
