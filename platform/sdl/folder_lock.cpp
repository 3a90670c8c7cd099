#include "platform/sdl/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine::sdl {

FolderLock::Result FolderLock::Take(const std::filesystem::path& folder,
                                    std::unique_ptr<FolderLock>& lock) {
    lock.reset();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a first start makes its folder here
    const std::filesystem::path file = folder / "tessaly.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return Result::Unavailable;
    }
    // flock, not fcntl: it belongs to this open file, so even a second lock taken in this process
    // is refused, and nothing SQLite does with its own locks can release it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return elsewhere ? Result::HeldElsewhere : Result::Unavailable;
    }
    lock.reset(new FolderLock(fd));
    return Result::Held;
}

FolderLock::~FolderLock() {
    ::close(fd_);
}

}  // namespace engine::sdl
