// `ads`: whether the rewarded-ad stand-in fills the loads that complete from then on.
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "platform/log.h"

namespace tessaly_app::sim {

namespace {

void Ads(SimSession& s, const Json& line) {
    bool fill = BoolField(line, "fill");
    if (!s.app().SetAdFill(fill))
        engine::Log::Error("sim: this build has no rewarded-ad stand-in to fill");
}

const CommandRegistrar kAds{"ads", Ads};

}  // namespace

}  // namespace tessaly_app::sim
