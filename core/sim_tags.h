// Names that let the simulator and tests find the interface's controls and panels.
#pragma once

#include <string>

#include "platform/component.h"

namespace Velmora::Tessaly {

// Marks a control (a button or any tappable object) with the name the simulator's `click`
// command uses for it, e.g. "trash", "restart", "options". The simulator taps the control's centre
// through the real pointer input.
class ControlId final : public engine::Component {
public:
    std::string id;
};

// Marks the root of a pop-up panel with its name ("gameover", "settings", ...). The simulator
// reports a panel as open while its root is active in the hierarchy.
class PanelId final : public engine::Component {
public:
    std::string id;
};

}  // namespace Velmora::Tessaly
