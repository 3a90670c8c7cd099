#include "fuzz_game.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/game_app.h"
#include "board/game_board.h"
#include "pieces/generate_pieces.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace tessaly_fuzz {

namespace sim = tessaly_app::sim;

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
    parts_ = new Parts();
    parts_->session.EnableChecks();
}

void FuzzGame::Run(int64_t maxFrames, const std::function<void(sim::SimSession&)>& body) {
    sim::SimSession& s = parts_->session;
    engine::Engine& e = s.engine();
    try {
        e.SetPrefs(std::make_unique<engine::Prefs>());
        Velmora::Tessaly::GeneratePieces::totalPieces = 0;
        s.SetFrameLimit(0);
        s.Start();
        e.random().Seed(1);
        s.SetFrameLimit(s.framesRun() + maxFrames);
        try {
            body(s);
        } catch (const sim::FrameLimitReached&) {
        }
        // For a look at what an input did: TESSALY_FUZZ_TRACE=1 fuzz_input_replay FILE.
        if (std::getenv("TESSALY_FUZZ_TRACE") && Velmora::Tessaly::GameBoard::instance)
            std::cerr << "state after " << s.framesRun() << " frames: " << s.State().dump()
                      << std::endl;
        // The next input must not begin with this one's finger still down or the game paused.
        s.SetFrameLimit(0);
        if (e.applicationPaused())
            e.SetApplicationPaused(false);
        if (e.input().pointerHeld() || e.input().hasQueuedInput()) {
            e.input().Release({0, 0});
            s.Frame();
        }
    } catch (const sim::InvariantViolation& v) {
        sim::ReportViolation(v, "", std::cerr);
        std::abort();
    }
}

}  // namespace tessaly_fuzz
