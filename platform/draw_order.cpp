#include "platform/draw_order.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace engine {

bool IsNestedLayer(const GameObject& obj) {
    if (!obj.hasCanvas() || !obj.parent())
        return false;
    auto* canvas = obj.GetComponent<Canvas>();
    return canvas && canvas->enabled() && canvas->overrideSorting;
}

namespace detail {

namespace {
struct Layer {
    int order;
    int rank;  // root canvases before nested layers of the same order
    int seq;
    GameObject* root;
};

GameObject& RootOf(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent())
        root = root->parent();
    return *root;
}
}  // namespace

void DrawLayers(const Engine& engine, std::vector<GameObject*>& out) {
    // Kept between calls so that steady frames allocate nothing (nothing here calls out).
    static std::vector<Layer> layers;
    layers.clear();
    int seq = 0;
    engine.ForEachRoot([&](GameObject& root) {
        if (auto* canvas = root.GetComponent<Canvas>(); canvas && canvas->enabled())
            layers.push_back({canvas->sortingOrder, 0, seq++, &root});
    });
    // The nested layers in tree order, which is the order a walk down the root canvases meets
    // them: each below an active root canvas through active objects only.
    for (Component* c : engine.ComponentsOfType(&kTypeTag<Canvas>)) {
        GameObject& obj = c->gameObject();
        if (!obj.parent() || obj.GetComponent<Canvas>() != c || !IsNestedLayer(obj) ||
            !obj.activeInHierarchy())
            continue;
        auto* rootCanvas = RootOf(obj).GetComponent<Canvas>();
        if (rootCanvas && rootCanvas->enabled())
            layers.push_back({static_cast<Canvas*>(c)->sortingOrder, 1, seq++, &obj});
    }
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.seq < b.seq;
    });
    out.clear();
    for (const Layer& layer : layers)
        out.push_back(layer.root);
}

}  // namespace detail

}  // namespace engine
