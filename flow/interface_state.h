// What the interface shows, for the simulator's state and for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace Velmora::Tessaly {

// The names (PanelId) of the panels whose root is active in the hierarchy, in drawing order:
// "gameover", "settings", "language", "rate", "review".
std::vector<std::string> OpenPanels(const engine::Engine& engine);
// The language the interface's texts are shown in ("French"); empty without a localization
// service.
std::string InterfaceLanguage(engine::Engine& engine);

}  // namespace Velmora::Tessaly
