/*
 * Checks how the data and pictures folders are chosen from an explicit path, environment variables
 * and the desktop's user-dirs file. The tests change variables through Env and call the function
 * again after each change, so the answer has to follow the current environment rather than a
 * remembered one. The environment is shared by the whole process, so Env restores it in its
 * destructor, even when an assertion ends a test early.
 */
#include "platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/log.h"
#include "temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and puts them back afterwards.
class Env {
  public:
    void Set(const char* name, const char* value) {
        // Only the first change of a name saves the old value. XDG_DATA_HOME is set three times in
        // one test, and saving again would restore the test's own value.
        if (saved_.find(name) == saved_.end()) {
            const char* old = std::getenv(name);
            // An unset variable is kept as nullopt, apart from an empty one. The text is copied
            // because a later setenv may invalidate the pointer from getenv.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~Env() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataDir, FollowsOverrideThenXdgThenHome) {
    Env env;
    env.Set("XDG_DATA_HOME", "/xdg/data");
    env.Set("HOME", "/home/player");
    EXPECT_EQ(DataDir(fs::path("/chosen")), fs::path("/chosen"));
    EXPECT_EQ(DataDir(), fs::path("/xdg/data/tessaly"));
    // A relative path counts as unset, so HOME decides.
    env.Set("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(DataDir(), fs::path("/home/player/.local/share/tessaly"));
    env.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataDir(), fs::path("/home/player/.local/share/tessaly"));
}

TEST(DataDir, NoHomeUsesTheCurrentFolderAndSaysSo) {
    Env env;
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", nullptr);
    LogCapture capture;
    Log::SetStderr(false);
    const fs::path dir = DataDir();
    // Switched back on before the checks, since a failing ASSERT would leave the test with
    // standard error still off.
    Log::SetStderr(true);
    EXPECT_EQ(dir, fs::current_path() / "tessaly-data");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains(dir.string()));
}

TEST(PicturesDir, FollowsXdgThenUserDirsThenHome) {
    // Declared before Env, so it is destroyed after it: XDG_CONFIG_HOME is restored before the
    // folder goes.
    testing::TempDir config;
    Env env;
    env.Set("HOME", "/home/player");
    // Keeps the real user-dirs.dirs of whoever runs the tests from being read.
    env.Set("XDG_CONFIG_HOME", config.Path().c_str());
    env.Set("XDG_PICTURES_DIR", "/media/pics");
    EXPECT_EQ(PicturesDir(), fs::path("/media/pics/Tessaly"));

    env.Set("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(PicturesDir(), fs::path("/home/player/Pictures/Tessaly"));

    // The temporary stream closes at the end of the statement, so the file is complete before
    // PicturesDir reads it. $HOME in the value expands to /home/player.
    std::ofstream(config / "user-dirs.dirs") << "# written by the desktop\n"
                                                "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PicturesDir(), fs::path("/home/player/Bilder/Tessaly"));

    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/photos\"\n";
    EXPECT_EQ(PicturesDir(), fs::path("/srv/photos/Tessaly"));
}

}  // namespace
}  // namespace engine
