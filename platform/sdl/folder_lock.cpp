#include "platform/sdl/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::sdl {
namespace {

enum class Taken { Held, Elsewhere, Failed };

// flock, not fcntl: it belongs to this open file, so even a second lock taken in this process is
// refused, and nothing SQLite does with its own locks (fcntl's, on other files) can release it.
Taken Lock(int& fd, std::string& why) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return Taken::Held;
    }
    const int code = errno;
    ::close(fd);
    fd = -1;
    if (code == EWOULDBLOCK) {
        return Taken::Elsewhere;
    }
    why = std::strerror(code);
    return Taken::Failed;
}

// The lock file: made when missing, opened to read only when it cannot be written (an old one in
// a folder that became read-only: flock needs no write access), never through a link.
Taken LockFile(const std::filesystem::path& file, int& fd, std::string& why) {
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
        return Taken::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        why = "it is not a regular file";
        return Taken::Failed;
    }
    return Lock(fd, why);
}

Taken LockFolder(const std::filesystem::path& folder, int& fd, std::string& why) {
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return Taken::Failed;
    }
    return Lock(fd, why);
}

}  // namespace

FolderLock::Result FolderLock::Take(const std::filesystem::path& folder,
                                    std::unique_ptr<FolderLock>& lock, std::string& problem) {
    lock.reset();
    problem.clear();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a first start makes its folder here
    const std::filesystem::path file = folder / "tessaly.lock";
    int fileFd = -1, folderFd = -1;
    std::string fileWhy, folderWhy;
    const Taken onFile = LockFile(file, fileFd, fileWhy);
    const Taken onFolder =
        onFile == Taken::Elsewhere ? Taken::Failed : LockFolder(folder, folderFd, folderWhy);
    if (onFile == Taken::Elsewhere || onFolder == Taken::Elsewhere) {
        if (fileFd >= 0) {
            ::close(fileFd);
        }
        if (folderFd >= 0) {
            ::close(folderFd);
        }
        return Result::HeldElsewhere;
    }
    if (onFile == Taken::Failed && onFolder == Taken::Failed) {
        problem = "Tessaly cannot lock its data folder " + folder.string() + " (" + file.string() +
                  ": " + fileWhy + "; the folder: " + folderWhy +
                  "); another copy could be playing on it, so this one exits";
        return Result::Refused;
    }
    if (onFile == Taken::Failed) {
        problem = "The lock file " + file.string() + " cannot be used (" + fileWhy +
                  "); the data folder itself is locked instead";
    }
    lock.reset(new FolderLock(fileFd, folderFd));
    return Result::Held;
}

FolderLock::~FolderLock() {
    for (const int fd : {file_, folder_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

}  // namespace engine::sdl
