/*
 * Pairs each scene name with the function that builds the scene, for the engine.
 */
#include "scenes/scenes.h"

#include "scenes/flow_areas.h"
#include "scenes/game_scene_parts.h"

namespace Velmora::Tessaly {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene("GameScene", BuildGameScene);
    engine.RegisterScene("MainMenu", BuildMainMenu);
}

}  // namespace Velmora::Tessaly
