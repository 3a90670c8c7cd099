#include "services/rad.h"

#include "platform/log.h"

namespace Velmora::Plus {

engine::Ref<RAD> RAD::RADs;

void RAD::Awake() {
    RADs = this;
}

void RAD::RewardClear() {
    mode = 0;
    ShowRewardBasedVideo();
}

void RAD::RewardBomb() {
    mode = 1;
    ShowRewardBasedVideo();
}

void RAD::ShowRewardBasedVideo() {
    // No ad slots are loading yet, so no video is ever ready.
    engine::Log::Info("Reward based video ad is not ready yet");
}

}  // namespace Velmora::Plus
