/*
 * Passes a component's routines and delayed calls to its engine, with the component itself as the
 * key that later stops, finds or cancels them.
 */
#include "platform/component.h"

#include "platform/engine.h"

namespace engine {

Component::~Component() = default;

EventBus& Component::signals() const {
    return engine().signals();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    // Set before the hook runs, so OnDisable sees the new state and a repeated call from inside it
    // returns early.
    enabled_ = enabled;
    if (enabled)
        OnEnable();
    else
        OnDisable();
}

void Component::StartRoutine(Routine routine) {
    engine().StartRoutine(std::move(routine), *this);
}

void Component::StopAllRoutines() {
    engine().StopRoutines(*this);
}

void Component::InvokeNamed(std::string name, std::function<void()> call, float delay) {
    engine().AddInvoke(*this, std::move(name), std::move(call), delay);
}

bool Component::IsInvoking(std::string_view name) const {
    return engine().IsInvoking(*this, name);
}

void Component::CancelInvoke() {
    engine().CancelInvokes(*this);
}

}  // namespace engine
