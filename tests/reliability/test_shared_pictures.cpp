// Where the program puts a picture the player shares: a game over only keeps its capture in
// memory; the share control writes it, into the data folder the game runs on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "../platform/temp_dir.h"  // the tests' temporary folder
#include "app/game_app.h"
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "platform/headless_backend.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;
namespace sim = tessaly_app::sim;

int PicturesUnder(const fs::path& dir) {
    int n = 0;
    std::error_code ec;
    if (!fs::exists(dir, ec))
        return 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        n += entry.path().extension() == ".png";
    return n;
}

// Points the player's pictures folder at a folder of the test while it lives.
class PlayerPictures {
  public:
    explicit PlayerPictures(const fs::path& dir) {
        if (const char* old = std::getenv("XDG_PICTURES_DIR"))
            old_ = old;
        setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
    }
    ~PlayerPictures() {
        if (old_)
            setenv("XDG_PICTURES_DIR", old_->c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
    }
    PlayerPictures(const PlayerPictures&) = delete;
    PlayerPictures& operator=(const PlayerPictures&) = delete;

  private:
    std::optional<std::string> old_;
};

void Send(sim::SimSession& session, const std::string& line) {
    sim::Json command = sim::Json::parse(line);
    sim::FindCommand(command["cmd"].get<std::string>())->run(session, command);
}

// Fills the board's last free tile with a piece that merges with nothing: the game ends.
void EndTheGame(sim::SimSession& session) {
    ASSERT_TRUE(session.Start());
    session.Frames(5);
    Send(session, R"({"cmd":"board","rows":["1212.","21212","12121","21212","12121"]})");
    Send(session, R"({"cmd":"offer","single":3})");
    Send(session, R"({"cmd":"drag","from":"offer","to":[0,4]})");
    Send(session, R"({"cmd":"wait","seconds":3})");
}

TEST(SharedPictures, GoIntoTheDataFolderAndOnlyWhenThePlayerShares) {
    engine::testing::TempDir dir;
    PlayerPictures player(dir / "player-pictures");
    engine::LogCapture log;
    engine::HeadlessBackend backend;
    // As `tessaly --data-dir` wires the game: a player's run, on a data folder of its own.
    tessaly_app::GameAppOptions options;
    options.dataDir = dir / "data";
    tessaly_app::GameApp app{backend, options};
    sim::SimSession session{backend, app, nullptr};
    EndTheGame(session);
    ASSERT_TRUE(log.Contains("PlayerScore")) << "the game is over";
    EXPECT_EQ(PicturesUnder(dir.Path()), 0) << "a game over writes no picture";

    Send(session, R"({"cmd":"click","on":"share-image"})");
    EXPECT_EQ(PicturesUnder(dir / "data" / "Pictures"), 1);
    EXPECT_EQ(PicturesUnder(dir / "player-pictures"), 0) << "the player's folder is left alone";
}

TEST(SharedPictures, ARunWithoutADataFolderWritesNone) {
    engine::testing::TempDir dir;
    PlayerPictures player(dir / "player-pictures");
    engine::LogCapture log;
    engine::HeadlessBackend backend;
    tessaly_app::GameApp app{backend, {}};  // the store in memory: fuzzing, benchmarks
    sim::SimSession session{backend, app, nullptr};
    EndTheGame(session);
    Send(session, R"({"cmd":"click","on":"share-image"})");
    EXPECT_EQ(PicturesUnder(dir.Path()), 0);
    EXPECT_TRUE(log.Contains("The picture is not saved: this run keeps no files"));
}

}  // namespace
