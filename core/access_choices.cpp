/*
 * Each switch reads its stored value first and works out a default only while its key is missing,
 * so a choice once stored wins over later changes in the system's settings.
 */
#include "core/access_choices.h"

#include "core/motion.h"
#include "core/store_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

bool SpokenMoves() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    // HasKey tells a stored 0 from no entry: speech switched off stays off even while a screen
    // reader runs.
    if (prefs.HasKey(StoreKeys::SpokenMoves))
        return prefs.GetInt(StoreKeys::SpokenMoves, 0) != 0;
    const engine::SystemServices* system = engine::Engine::Current().services().system;
    return system && system->ScreenReaderRunning();
}

void SetSpokenMoves(bool on) {
    engine::PlayerPrefs().SetInt(StoreKeys::SpokenMoves, on ? 1 : 0);
}

bool Haptics() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    if (prefs.HasKey(StoreKeys::Haptics))
        return prefs.GetInt(StoreKeys::Haptics, 0) != 0;
    return !ReducedMotion();
}

void SetHaptics(bool on) {
    engine::PlayerPrefs().SetInt(StoreKeys::Haptics, on ? 1 : 0);
}

}  // namespace Velmora::Tessaly
