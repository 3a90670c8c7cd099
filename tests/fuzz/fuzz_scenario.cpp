// The scenario reader: any text as a scenario file, run on the game with every invariant checked
// after every frame. A malformed line must end the run with its message, never crash it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/sim/sim_main.h"
#include "app/sim/sim_session.h"
#include "fuzz_game.h"

namespace {
// At most this many frames per input (ten minutes of play): a scenario may wait as long as it
// likes, a fuzzing run may not.
constexpr int64_t kMaxFrames = 36000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessaly_fuzz::FuzzGame::Get().Run(kMaxFrames, [&](tessaly_app::sim::SimSession& s) {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        // 3: the reader has already reported the broken invariant; that is a finding.
        if (tessaly_app::sim::RunScenario(in, s) == 3)
            std::abort();
    });
    return 0;
}
