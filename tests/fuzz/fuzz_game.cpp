#include "fuzz_game.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/game_app.h"
#include "board/game_board.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace tessaly_fuzz {

namespace sim = tessaly_app::sim;

// A whole program's game: its engine, store (in memory), local services and scene.
struct FuzzGame::Parts {
    engine::HeadlessBackend backend;
    tessaly_app::GameApp app{backend, {}};
    sim::SimSession session{backend, app, nullptr};
};

FuzzGame& FuzzGame::Get() {
    // Never destroyed: libFuzzer may end the process from any input.
    static FuzzGame* game = new FuzzGame();
    return *game;
}

FuzzGame::FuzzGame() {
    engine::Log::SetStderr(false);
}

void FuzzGame::Run(int64_t maxFrames, const std::function<void(sim::SimSession&)>& body) {
    // Each input gets a program of its own: what one input leaves behind (a video card over the
    // game, a pending reminder, the clock) must not change how the next one plays.
    auto parts = std::make_unique<Parts>();
    sim::SimSession& s = parts->session;
    try {
        s.EnableChecks();
        s.Start();
        s.SetFrameLimit(s.framesRun() + maxFrames);
        try {
            body(s);
        } catch (const sim::FrameLimitReached&) {
        }
        // For a look at what an input did: TESSALY_FUZZ_TRACE=1 fuzz_input_replay FILE.
        if (std::getenv("TESSALY_FUZZ_TRACE"))
            std::cerr << "state after " << s.framesRun() << " frames: " << s.State().dump()
                      << std::endl;
    } catch (const sim::InvariantViolation& v) {
        sim::ReportViolation(v, "", std::cerr);
        std::abort();
    }
}

}  // namespace tessaly_fuzz
