/*
 * Reads the interface's state without changing it: panels through their PanelId marks, the
 * language through the localization service.
 */
#include "flow/interface_state.h"

#include "core/sim_tags.h"
#include "platform/localization.h"

namespace Velmora::Tessaly {

std::vector<std::string> OpenPanels(const engine::Engine& engine) {
    std::vector<std::string> open;
    engine.ForEachObject([&open](engine::GameObject& obj) {
        // A panel under an inactive parent does not count, even if its own object is active.
        if (auto* panel = obj.GetComponent<PanelId>(); panel && obj.activeInHierarchy())
            open.push_back(panel->id);
    });
    return open;
}

std::string InterfaceLanguage(engine::Engine& engine) {
    auto* texts = engine.services().localization;
    return texts ? texts->CurrentLanguage() : std::string();
}

}  // namespace Velmora::Tessaly
