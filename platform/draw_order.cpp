#include "platform/draw_order.h"

#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

namespace engine {

namespace {
void Walk(GameObject& obj, const std::function<bool(GameObject&)>& visit) {
    if (!obj.activeSelf())
        return;
    if (!visit(obj))
        return;
    for (auto& child : obj.children())
        Walk(*child, visit);
}
}  // namespace

void VisitDrawOrder(const Engine& engine, const std::function<bool(GameObject&)>& visit) {
    std::vector<std::pair<int, GameObject*>> canvases;
    for (GameObject* root : engine.Roots())
        if (auto* canvas = root->GetComponent<Canvas>(); canvas && canvas->enabled())
            canvases.push_back({canvas->sortingOrder, root});
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, root] : canvases)
        Walk(*root, visit);
}

}  // namespace engine
