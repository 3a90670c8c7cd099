// The interface's sounds, played the one way every control plays them.
#pragma once

#include "flow/sound_manager.h"
#include "platform/instance.h"

namespace Velmora::Tessaly {

// Plays the named clip through the surviving audio component as a one-shot with no delay; with
// no audio component (a scene without one) nothing is heard.
inline void PlayInterfaceSound(const char* name) {
    if (SoundManager* sound = engine::Instance<SoundManager>())
        sound->PlaySoundEffect(name, true, 0);
}

}  // namespace Velmora::Tessaly
