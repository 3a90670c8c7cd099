// The rectangle transform of every object: anchors, pivot, anchored position, size, turn, scale.
#pragma once

#include <array>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

// A rectangle placed in its parent's rectangle, as interface layouts do:
// - the anchors (min, max) are points of the parent's rectangle in relative units, (0, 0) its
//   lower left and (1, 1) its upper right corner; apart anchors stretch the rectangle;
// - the pivot is a point of this rectangle in relative units; the rectangle turns and scales
//   about it, and its position is the position of the pivot;
// - the anchored position is the pivot's offset from the anchor reference point (the point
//   between the anchors chosen by the pivot);
// - sizeDelta is the size beyond what the anchors give.
// The anchored position is the stored state: setting the pivot or the anchors keeps it, so the
// rectangle moves around its pivot.
// World coordinates are screen pixels with the origin at the lower left and y pointing up; angles
// are degrees, counterclockwise positive about the axis out of the screen.
class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    float localZ = 0;
    Vec3 localEulerAngles{0, 0, 0};
    Vec3 localScale{1, 1, 1};

    // --- size and layout
    // The rectangle's size: sizeDelta plus the stretch of the anchors over the parent.
    Vec2 size() const;
    // Sets sizeDelta so that the rectangle gets this size under its current anchors.
    void SetSize(Vec2 size);
    // The lower left corner of the rectangle relative to the pivot, in local units.
    Vec2 rectMin() const { return Vec2{-pivot.x, -pivot.y}.Scale(size()); }
    // Anchors both at point, pivot at point, at the anchor with the given size.
    void PlaceAt(Vec2 point, Vec2 size, Vec2 offset = {0, 0});
    // Anchors stretched over the parent's whole rectangle with the given margins (zero: fill).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // --- position
    // Position of the pivot in the parent's space (relative to the parent's pivot), depth z.
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 position);
    // Position of the pivot on screen.
    Vec3 position() const;
    void SetPosition(Vec3 world);

    // --- turn
    // The turn about the screen axis in the parent's frame, in [0, 360).
    float localRotationZ() const { return NormalizeDegrees(localEulerAngles.z); }
    // The turn of this rectangle on screen, in [0, 360).
    float rotationZ() const;
    // Adds degrees to the turn about the screen axis.
    void Rotate(float degrees) { localEulerAngles.z += degrees; }
    void SetLocalEulerAngles(Vec3 angles) { localEulerAngles = angles; }

    // --- maps
    // Local space (pivot at 0) to the parent's space.
    Affine LocalToParent() const;
    // Local space to screen.
    Affine LocalToWorld() const;
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorld().Inverse().Apply(world); }
    // The four corners on screen: lower left, upper left, upper right, lower right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // True when the screen point lies inside the rectangle (turned rectangles included).
    bool ContainsScreenPoint(Vec2 screen) const;
    // The world point under a screen point on this rectangle's plane; always found for the flat
    // interface (returns false only for a rectangle turned edge-on to the screen).
    bool ScreenPointToWorldPointInRectangle(Vec2 screen, Vec3& world) const;

    RectTransform* parentRect() const;

  private:
    Vec2 AnchorReference() const;
    Vec2 ParentSize() const;
    // The same, with the parent's size already known (each size is its parent's and more, so a
    // walk up the tree that asked each level for its size afresh would go up again and again).
    Vec2 SizeIn(Vec2 parentSize) const;
    Vec2 AnchorReferenceIn(const RectTransform* parent, Vec2 parentSize) const;
    Affine LocalToParentIn(const RectTransform* parent, Vec2 parentSize) const;

    // The cosines and sines of the last turn the maps were made for, with that turn's exact bits:
    // they are made again whenever localEulerAngles differs from it in any bit.
    struct Turn {
        Vec3 angles{0, 0, 0};
        float cx = 1, sx = 0, cy = 1, sy = 0, cz = 1, sz = 0;
    };
    const Turn& TurnOf() const;
    mutable Turn turn_;
};

}  // namespace engine
