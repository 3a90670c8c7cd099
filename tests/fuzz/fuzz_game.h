// The game as the fuzz targets drive it: the real scene headless, with every invariant checked
// after every frame, built once per process and loaded afresh for each input.
#pragma once

#include <cstdint>
#include <functional>

#include "app/sim/sim_session.h"

namespace tessaly_fuzz {

// Runs inputs on the game. Each input gets a program of its own (engine, in-memory store, local
// services, seed 1, score and counts at 0), so that it plays the same way alone as inside a
// fuzzing run.
class FuzzGame {
  public:
    // The process's game; built on first use, with the log kept off standard error.
    static FuzzGame& Get();

    // Runs body on a fresh game limited to maxFrames frames. A broken invariant is reported on
    // standard error and aborts the program: that is a finding. Reaching the frame limit only
    // ends the input. With TESSALY_FUZZ_TRACE set, the state after each input goes to standard
    // error.
    void Run(int64_t maxFrames, const std::function<void(tessaly_app::sim::SimSession&)>& body);

  private:
    FuzzGame();
    struct Parts;
};

}  // namespace tessaly_fuzz
