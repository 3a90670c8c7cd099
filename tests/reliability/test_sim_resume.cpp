// A simulator run on a data folder that holds a saved game resumes it, as the game does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "board/game_board.h"
#include "core/game_stats.h"
#include "flow/game_keeper.h"
#include "platform/headless_backend.h"
#include "platform/instance.h"
#include "platform/log.h"

namespace {

namespace sim = tessaly_app::sim;
namespace T = Velmora::Tessaly;

// A fresh folder under the temporary folder, removed with what it holds.
struct Folder {
    // The process id keeps runs at the same time apart.
    std::filesystem::path path_ =
        std::filesystem::temp_directory_path() / ("tessaly-resume-" + std::to_string(::getpid()));
    Folder() {
        // An earlier process with the same id may have left a saved game here, which the first
        // session would then resume.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
};

TEST(SimResume, ASessionOnAFolderWithASavedGameGoesOnWithIt) {
    Folder dir;
    engine::LogCapture log;
    // Declared outside the block so that the first run's results outlive its app and session.
    T::rules::Cells board{};
    int score = 0;
    std::string saved;
    {
        engine::HeadlessBackend backend;
        tessaly_app::GameApp app{backend, {dir.path(), 5}};
        std::ostringstream out;
        sim::SimSession session{backend, app, &out};
        ASSERT_TRUE(session.Start());
        const sim::Command* drag = sim::FindCommand("drag");
        for (auto to : {"[2,2]", "[0,0]", "[4,4]"}) {
            // Gives the game a second's worth of frames at 60 a second to put the next piece on
            // offer before it is dragged.
            session.Frames(60);
            drag->run(
                session,
                sim::Json::parse(std::string(R"({"cmd":"drag","from":"offer","to":)") + to + "}"));
        }
        session.Frames(120);
        // The comparison needs a settled board; in the middle of a merge the values could still
        // change after the save.
        ASSERT_TRUE(engine::Instance<T::GameKeeper>()->AtRest());
        board = engine::Instance<T::GameBoard>()->Values();
        score = T::GameStats::Instance().playerScore;
        // Read while the first app still exists, as the prefs belong to its engine.
        saved = app.engine().prefs().GetString(T::GameKeeper::kKey);
        ASSERT_FALSE(saved.empty());
    }
    engine::HeadlessBackend backend;
    // The second option is 99 here and was 5 before, so a match cannot come from two runs started
    // alike.
    tessaly_app::GameApp app{backend, {dir.path(), 99}};
    std::ostringstream out;
    sim::SimSession session{backend, app, &out};
    ASSERT_TRUE(session.Start());
    // Checked first, so that equal boards are known to come from a resumed game.
    EXPECT_TRUE(engine::Instance<T::GameKeeper>()->resumed());
    EXPECT_EQ(engine::Instance<T::GameBoard>()->Values(), board);
    EXPECT_EQ(T::GameStats::Instance().playerScore, score);
    // Capturing again must give the same text, which covers whatever the save holds beyond the
    // board and the score.
    EXPECT_EQ(T::ToText(engine::Instance<T::GameKeeper>()->Capture()), saved);
}

}  // namespace
