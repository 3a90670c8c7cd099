// The state object's fields of what the game teaches and remembers: the hint shown, the
// statistics and the reduced-motion switch.
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "core/motion.h"
#include "flow/hints.h"
#include "flow/statistics.h"
#include "flow/stats_panel.h"
#include "platform/engine.h"

namespace tessaly_app::sim {

namespace {

namespace T = Velmora::Tessaly;

Json HintShown(SimSession&) {
    const char* name = T::Hints::instance ? T::Hints::instance->ShowingName() : nullptr;
    return name ? Json(name) : Json(nullptr);
}

Json Statistics(SimSession& s) {
    T::PlayStatistics st = T::StatsPanel::instance ? T::StatsPanel::instance->Current()
                                                   : T::PlayStatistics::Load(s.engine().prefs());
    return Json{{"gamesPlayed", st.gamesPlayed},
                {"bestScore", st.bestScore},
                {"averageScore", st.AverageOfRecent()},
                {"highestLevel", st.highestLevel},
                {"merges", st.merges},
                {"longestChain", st.longestChain},
                {"bombsUsed", st.bombsUsed},
                {"powerupsUsed", st.powerupsUsed},
                {"timePlayed", st.secondsPlayed}};
}

const StateFieldRegistrar kHint{230, "hint", HintShown, false};
const StateFieldRegistrar kStats{240, "stats", Statistics, false};
const StateFieldRegistrar kReducedMotion{
    250, "reducedMotion", [](SimSession&) { return Json(T::ReducedMotion()); }, false};

}  // namespace

}  // namespace tessaly_app::sim
