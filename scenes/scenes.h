// The game's scenes, registered by name with the engine.
#pragma once

#include "platform/engine.h"

namespace Velmora::Tessaly {

// Registers "GameScene" and "MainMenu".
void RegisterScenes(engine::Engine& engine);

}  // namespace Velmora::Tessaly
