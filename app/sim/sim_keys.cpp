// The keyboard in scenarios: the `key` command and the `focus` field of the state.
#include <string>

#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "core/sim_tags.h"
#include "pieces/keyboard_play.h"
#include "platform/engine.h"
#include "platform/instance.h"

namespace tessaly_app::sim {

namespace {

namespace T = Velmora::Tessaly;

// Longer than any name KeyboardEvent.key gives; a longer string is a scenario's mistake.
constexpr size_t kLongestKeyName = 32;

void Key(SimSession& s, const Json& line) {
    std::string key = StringField(line, "key");
    if (key.empty() || key.size() > kLongestKeyName)
        throw SimError("field \"key\" must name a key, as KeyboardEvent.key does (\"ArrowLeft\")");
    bool shift = false;
    if (auto it = line.find("shift"); it != line.end())
        shift = BoolField(line, "shift");
    s.engine().input().QueueKey(key, shift);
    s.Frame();
}

Json Focus(SimSession&) {
    T::KeyboardPlay* keys = engine::Instance<T::KeyboardPlay>();
    if (!keys)
        return nullptr;
    if (engine::GameObject* control = keys->focusedControl()) {
        if (auto* id = control->GetComponent<T::ControlId>())
            return id->id;
        return nullptr;
    }
    if (keys->tileFocused())
        return Json::array({keys->focusedTile().row, keys->focusedTile().column});
    return nullptr;
}

const CommandRegistrar kKey{"key", Key};
const StateFieldRegistrar kFocus{120, "focus", Focus, false};

}  // namespace

}  // namespace tessaly_app::sim
