// The service kit in the game scene.
#pragma once

#include "platform/engine.h"
#include "scenes/game_scene_parts.h"

namespace Velmora::Tessaly {

// The objects of the service kit: "Ads" (BAD, RAD with the ad units of the build settings),
// "Analytics", "Notification", "ShareManager" with the store links of the build settings, the
// bottom strip with BADSize, CanvasFit on "Canvas", the two share buttons on the game-over window,
// and the simulator names of the two video requests ("trash-video", "bomb-video"). Built after
// the tools and the game-over panel, which it adds to.
void BuildServices(engine::Engine& e, GameSceneParts& parts);

// Names the local ad network's video card ("ad") and its controls ("ad-skip", "ad-close") for
// the simulator; the program hands it to the ad network (LocalAdNetwork::onCardShown).
void TagAdCard(engine::GameObject& card);

}  // namespace Velmora::Tessaly
