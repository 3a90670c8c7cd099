#include "scenes/scenes.h"

#include "scenes/game_scene_parts.h"

namespace Velmora::Tessaly {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("GameScene", BuildGameScene);
}

}  // namespace Velmora::Tessaly
