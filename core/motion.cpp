/*
 * Answers from the stored switch when there is one, otherwise from the system; without system
 * services motion plays.
 */
#include "core/motion.h"

#include "core/store_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

bool ReducedMotion() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    // A stored 0 keeps motion playing even where the system prefers it reduced.
    if (prefs.HasKey(StoreKeys::ReducedMotion))
        return prefs.GetInt(StoreKeys::ReducedMotion, 0) != 0;
    engine::SystemServices* system = engine::Engine::Current().services().system;
    return system && system->PrefersReducedMotion();
}

void SetReducedMotion(bool on) {
    engine::PlayerPrefs().SetInt(StoreKeys::ReducedMotion, on ? 1 : 0);
}

}  // namespace Velmora::Tessaly
