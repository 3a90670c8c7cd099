#include "platform/draw_order.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace engine {

namespace {

struct Layer {
    int order;
    int rank;  // root canvases before nested layers of the same order
    int seq;
    GameObject* root;
};

void Walk(GameObject& obj, bool isLayerRoot, const std::function<bool(GameObject&)>& visit) {
    if (!obj.activeSelf() || (!isLayerRoot && IsNestedLayer(obj)))
        return;
    if (!visit(obj))
        return;
    for (auto& child : obj.children())
        Walk(*child, false, visit);
}

// Finds the nested layers below obj, through active objects only.
void FindLayers(GameObject& obj, std::vector<Layer>& out, int& seq) {
    for (auto& child : obj.children()) {
        if (!child->activeSelf())
            continue;
        if (IsNestedLayer(*child))
            out.push_back({child->GetComponent<Canvas>()->sortingOrder, 1, seq++, child.get()});
        FindLayers(*child, out, seq);
    }
}

}  // namespace

bool IsNestedLayer(const GameObject& obj) {
    if (!obj.parent())
        return false;
    auto* canvas = obj.GetComponent<Canvas>();
    return canvas && canvas->enabled() && canvas->overrideSorting;
}

void VisitDrawOrder(const Engine& engine, const std::function<bool(GameObject&)>& visit) {
    // Kept between calls so that steady frames allocate nothing; a visit that draws again (none
    // does) gets lists of its own.
    static std::vector<Layer> shared;
    static int depth = 0;
    std::vector<Layer> own;
    std::vector<Layer>& layers = depth == 0 ? shared : own;
    ++depth;
    layers.clear();
    int seq = 0;
    engine.ForEachRoot([&](GameObject& root) {
        if (auto* canvas = root.GetComponent<Canvas>(); canvas && canvas->enabled())
            layers.push_back({canvas->sortingOrder, 0, seq++, &root});
    });
    size_t roots = layers.size();
    for (size_t i = 0; i < roots; ++i)
        if (layers[i].root->activeSelf())
            FindLayers(*layers[i].root, layers, seq);
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.seq < b.seq;
    });
    for (const Layer& layer : layers)
        Walk(*layer.root, true, visit);
    --depth;
}

}  // namespace engine
