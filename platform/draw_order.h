// The order in which the interface is drawn and hit-tested.
#pragma once

#include <vector>

#include "platform/game_object.h"

namespace engine {

class Engine;

// True when obj starts a nested layer (a Canvas with overrideSorting below the root).
bool IsNestedLayer(const GameObject& obj);

namespace detail {
// The roots of the layers in drawing order (see VisitDrawOrder), into out (emptied first).
// The nested layers are found among the engine's canvases, not by a walk of the whole tree.
void DrawLayers(const Engine& engine, std::vector<GameObject*>& out);

template <class Visit>
void WalkLayer(GameObject& obj, bool isLayerRoot, Visit& visit);
}  // namespace detail

// Visits every active object under an active canvas in drawing order: layers by sortingOrder
// (ties: root canvases first, in scene order, then nested layers in the order met), each depth
// first with parents before children and earlier siblings before later ones, so later visits lie
// on top. A layer is a root canvas or an object inside one whose Canvas has overrideSorting; its
// subtree is drawn with the layer, not with its parent. visit (any callable taking GameObject&
// and returning bool; a lambda is called directly, with no std::function between) returns false
// to skip an object's children (not the nested layers among them). A visit may itself visit the
// drawing order again; one that changes the tree changes only later visits.
template <class Visit>
void VisitDrawOrder(const Engine& engine, Visit&& visit) {
    // Kept between calls so that steady frames allocate nothing; a visit within a visit gets a
    // list of its own.
    static std::vector<GameObject*> shared;
    static int depth = 0;
    std::vector<GameObject*> own;
    std::vector<GameObject*>& layers = depth == 0 ? shared : own;
    ++depth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth};
    detail::DrawLayers(engine, layers);
    for (GameObject* layer : layers)
        detail::WalkLayer(*layer, true, visit);
}

namespace detail {
template <class Visit>
void WalkLayer(GameObject& obj, bool isLayerRoot, Visit& visit) {
    if (!obj.activeSelf() || (!isLayerRoot && IsNestedLayer(obj)))
        return;
    if (!visit(obj))
        return;
    for (auto& child : obj.children())
        WalkLayer(*child, false, visit);
}
}  // namespace detail

}  // namespace engine
