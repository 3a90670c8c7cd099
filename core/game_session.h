// The state of the game in progress, held by the game scene.
#pragma once

#include "core/game_stats.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/instance.h"
#include "platform/object.h"

namespace Velmora::Tessaly {

// On the game scene's "Canvas": the score and record, the count of dealt cells and the object
// being dragged live here, so a new game scene (and a new engine) starts with score 0,
// totalPieces 0 and nothing dragged. The game reads them through GameStats::Instance(),
// GeneratePieces::totalPieces() and DragHandler::gameObjectBeingDragged(); no other scene has one.
class GameSession final : public engine::Component {
  public:
    // The points and record of the game in progress.
    GameStats stats;
    // Cells dealt since the game began (GeneratePieces counts them; a restart sets 0).
    int totalPieces = 0;
    // The object of the latest drag begin or tap (DragHandler sets and clears it).
    engine::Ref<engine::GameObject> gameObjectBeingDragged;

    // Publishes this session: engine::Instance<GameSession>().
    void Awake() override { engine::Publish(*this); }
};

}  // namespace Velmora::Tessaly
