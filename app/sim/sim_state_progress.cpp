// The state object's fields of what the game teaches and remembers: the hint shown, the
// statistics and the reduced-motion switch.
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "core/motion.h"
#include "flow/hints.h"
#include "flow/statistics.h"
#include "flow/stats_panel.h"
#include "platform/engine.h"
#include "platform/instance.h"

namespace tessaly_app::sim {

namespace {

namespace T = Velmora::Tessaly;

// Two things lead to null: no Hints object, or one whose ShowingName is null. The last test keeps
// a null char pointer from being turned into a JSON string.
Json HintShown(SimSession&) {
    const T::Hints* hints = engine::Instance<T::Hints>();
    const char* name = hints ? hints->ShowingName() : nullptr;
    return name ? Json(name) : Json(nullptr);
}

Json Statistics(SimSession& s) {
    const T::StatsPanel* panel = engine::Instance<T::StatsPanel>();
    // A live StatsPanel supplies its own current figures; without one they are loaded from the
    // stored preferences, so the field can also be read while no panel exists.
    T::PlayStatistics st = panel ? panel->Current() : T::PlayStatistics::Load(s.engine().prefs());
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
