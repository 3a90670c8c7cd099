// One desktop window per data folder, whatever lies where the lock file should be.
#include "platform/sdl/folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/temp_dir.h"

namespace engine::sdl {
namespace {

namespace fs = std::filesystem;

// A lock file that cannot be used (a folder, a dangling link, a FIFO in its place) is said in one
// line naming it, and the folder's own lock still keeps a second copy out; a plain folder is
// locked without a word. A copy that holds the folder is told apart from one that cannot lock.
TEST(FolderLock, ASecondCopyIsKeptOutWhateverHoldsTheLockFilesPlace) {
    enum class Spoil { None, Folder, DanglingLink, Fifo };
    struct Case {
        Spoil spoil;
        const char* said;
    } cases[] = {{Spoil::None, ""},
                 {Spoil::Folder, "Is a directory"},
                 {Spoil::DanglingLink, "symbolic link"},
                 {Spoil::Fifo, "not a regular file"}};
    for (const Case& c : cases) {
        engine::testing::TempDir dir;
        const fs::path lockFile = dir / "tessaly.lock";
        if (c.spoil == Spoil::Folder) {
            fs::create_directory(lockFile);
        } else if (c.spoil == Spoil::DanglingLink) {
            fs::create_symlink(dir / "nowhere", lockFile);
        } else if (c.spoil == Spoil::Fifo) {
            ASSERT_EQ(::mkfifo(lockFile.c_str(), 0644), 0);
        }
        std::unique_ptr<FolderLock> first, second;
        std::string problem;
        ASSERT_EQ(FolderLock::Take(dir.Path(), first, problem), FolderLock::Result::Held) << c.said;
        ASSERT_NE(first, nullptr);
        if (c.spoil == Spoil::None) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(lockFile.string()), std::string::npos) << problem;
            EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
        }
        EXPECT_EQ(FolderLock::Take(dir.Path(), second, problem), FolderLock::Result::HeldElsewhere)
            << c.said;
        EXPECT_EQ(second, nullptr);
        first.reset();
        EXPECT_EQ(FolderLock::Take(dir.Path(), second, problem), FolderLock::Result::Held)
            << "free again once the first copy ends: " << c.said;
    }
}

}  // namespace
}  // namespace engine::sdl
