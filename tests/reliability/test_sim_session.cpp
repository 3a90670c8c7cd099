// What a long simulator run must not keep: its memory stays flat however many games it plays.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "platform/headless_backend.h"
#include "platform/log.h"

namespace {

namespace sim = tessaly_app::sim;

// The soak found the headless backend's record of every sound played growing by some 225 entries
// a game: hundreds of megabytes over ten thousand games. A session hears each sound as it plays
// (and prints it in a scenario), so it keeps none.
TEST(SimSession, KeepsNoRecordOfTheSoundsItHears) {
    engine::LogCapture log;
    engine::HeadlessBackend backend;
    tessaly_app::GameApp app{backend, {}};
    std::ostringstream out;
    sim::SimSession session{backend, app, &out};
    ASSERT_TRUE(session.Start());
    session.Frames(5);  // the first piece is dealt in the first fixed step
    const sim::Command* drag = sim::FindCommand("drag");
    drag->run(session, sim::Json::parse(R"({"cmd":"drag","from":"offer","to":[2,2]})"));
    EXPECT_NE(out.str().find(R"("event":"sound","name":"GamePieceDropped")"), std::string::npos)
        << out.str();
    EXPECT_TRUE(backend.recordedAudio().played().empty())
        << backend.recordedAudio().played().size() << " sounds kept";
}

}  // namespace
