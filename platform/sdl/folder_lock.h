// One desktop window per data folder: two copies on one store would play over each other.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine::sdl {

// An exclusive lock on the data folder, held while the object lives (and dropped by the system
// when the process ends, however it ends). It is two locks: one on "<folder>/tessaly.lock", the
// file every copy of the game has always locked, and one on the folder itself, so that a lock
// file that cannot be used (a folder or a dangling link in its place, a file that cannot be
// opened) still keeps a second copy out.
class FolderLock {
  public:
    enum class Result {
        Held,           // this process holds the folder; *problem may still say something
        HeldElsewhere,  // another copy of the game holds it
        Refused,        // neither lock could be taken: another copy could be playing unseen
    };
    // Takes the locks without waiting. *problem gets the one line to say when Held with a lock
    // file that could not be used (the folder's lock holds alone) or when Refused, naming the
    // path and the reason; it is left empty otherwise.
    static Result Take(const std::filesystem::path& folder, std::unique_ptr<FolderLock>& lock,
                       std::string& problem);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    FolderLock(int file, int folder) : file_(file), folder_(folder) {}
    int file_;    // -1 when the lock file could not be used
    int folder_;  // -1 when the folder could not be locked
};

}  // namespace engine::sdl
