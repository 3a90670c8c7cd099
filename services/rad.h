// Rewarded videos: the rewards the trash and the bomb control ask for.
#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace Velmora::Plus {

// One per game scene. The tools ask for a video through RewardClear (empty the trash) and
// RewardBomb (one bomb); what the next earned reward grants is kept in mode.
class RAD final : public engine::Component {
  public:
    // The live instance; published when the scene is loaded.
    static engine::Ref<RAD> RADs;

    // What the next earned reward grants: 0 empties the trash, 1 gives one bomb.
    int mode = 0;

    // Publishes RADs.
    void Awake() override;

    // Asks for a video whose reward empties the trash.
    void RewardClear();
    // Asks for a video whose reward is one bomb.
    void RewardBomb();
    // Shows the video to show if one is ready; otherwise logs that none is ready and grants
    // nothing.
    void ShowRewardBasedVideo();
};

}  // namespace Velmora::Plus
