// One desktop window per data folder: two copies on one store would play over each other.
#pragma once

#include <filesystem>
#include <memory>

namespace engine::sdl {

// An exclusive lock on "<folder>/tessaly.lock", held while the object lives (and dropped by the
// system when the process ends, however it ends).
class FolderLock {
  public:
    enum class Result { Held, HeldElsewhere, Unavailable };
    // Takes the lock without waiting. HeldElsewhere: another process holds it. Unavailable: the
    // lock file cannot be made (a read-only folder), so there is nothing to hold; the caller goes
    // on, as the store does.
    static Result Take(const std::filesystem::path& folder, std::unique_ptr<FolderLock>& lock);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine::sdl
