// The game as the fuzz targets drive it: the real scene headless, with every invariant checked
// after every frame, built once per process and loaded afresh for each input.
#pragma once

#include <cstdint>
#include <functional>

#include "app/sim/sim_session.h"

namespace tessaly_fuzz {

// Runs one input on the game. Begin loads the scene afresh (a new in-memory store, seed 1, score
// and counts at 0) so that an input plays the same way alone as inside a fuzzing run.
class FuzzGame {
  public:
    // The process's game; built on first use, with the log kept off standard error.
    static FuzzGame& Get();

    // Runs body on a fresh game limited to maxFrames frames. A broken invariant is reported on
    // standard error and aborts the program: that is a finding. Reaching the frame limit only
    // ends the input. Whatever the input left held (a pressed pointer, a pause) is let go after.
    // With TESSALY_FUZZ_TRACE set, the state after each input goes to standard error.
    void Run(int64_t maxFrames, const std::function<void(tessaly_app::sim::SimSession&)>& body);

  private:
    FuzzGame();
    struct Parts;
    Parts* parts_;
};

}  // namespace tessaly_fuzz
