// The order in which the interface is drawn and hit-tested.
#pragma once

#include <functional>

namespace engine {

class Engine;
class GameObject;

// Visits every active object under an active canvas in drawing order: layers by sortingOrder
// (ties: root canvases first, in scene order, then nested layers in the order met), each depth
// first with parents before children and earlier siblings before later ones, so later visits lie
// on top. A layer is a root canvas or an object inside one whose Canvas has overrideSorting; its
// subtree is drawn with the layer, not with its parent. visit returns false to skip an object's
// children (not the nested layers among them).
void VisitDrawOrder(const Engine& engine, const std::function<bool(GameObject&)>& visit);

// True when obj starts a nested layer (a Canvas with overrideSorting below the root).
bool IsNestedLayer(const GameObject& obj);

}  // namespace engine
