/*
 * Answers whether motion is reduced: a stored choice wins, even a stored "off", and the system's
 * preference counts while nothing is stored; with no system service the answer is false.
 */
#include "flow/motion.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

namespace {
constexpr const char* kKey = "ReducedMotion";
}

bool ReducedMotion() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    if (prefs.HasKey(kKey))
        return prefs.GetInt(kKey, 0) != 0;
    engine::SystemServices* system = engine::Engine::Current().services().system;
    return system && system->PrefersReducedMotion();
}

void SetReducedMotion(bool on) {
    engine::PlayerPrefs().SetInt(kKey, on ? 1 : 0);
}

}  // namespace Velmora::Tessaly
