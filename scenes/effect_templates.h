// The templates of the merge and clearing effects: the puff and four star bursts.
#pragma once

#include "platform/engine.h"

namespace Velmora::Tessaly {

struct EffectTemplates {
    engine::Prefab puff;
    engine::Prefab smallStars;
    engine::Prefab mediumStars;
    engine::Prefab largeStars;
    engine::Prefab superStars;
};

// Pictures "puff", "stars_small", "stars_medium", "stars_large" and "stars_super"; the stars
// also throw sparks. None of them catches pointer hits, so drops reach the tile beneath.
EffectTemplates MakeEffectTemplates();

}  // namespace Velmora::Tessaly
