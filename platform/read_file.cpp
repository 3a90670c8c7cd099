/*
 * Opens a file, checks through the open descriptor that it is a regular file within the size
 * limit, then reads it in chunks until the system reports the end. Failures pass through one
 * helper that fills in the caller's error text and returns nullopt, so partly read bytes are never
 * handed out.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, std::string* error,
                                         std::uintmax_t maxBytes) {
    auto fail = [error](const std::string& why) -> std::optional<std::string> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    auto failCode = [&fail](int code) { return fail(code ? std::strerror(code) : "read error"); };
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    errno = 0;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failCode(errno);
    // Closes the descriptor on every return below, after errno has been read, so that close cannot
    // change the reported reason.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failCode(errno);
    if (S_ISDIR(info.st_mode))
        return failCode(EISDIR);
    if (!S_ISREG(info.st_mode))
        return fail("not a regular file");
    const auto larger = [&fail, maxBytes] {
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return larger();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the read before any byte came, so the same read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failCode(errno);
        if (n == 0)
            return bytes;
        bytes.append(chunk, static_cast<size_t>(n));
        if (bytes.size() > maxBytes)  // a file that grows while it is read
            return larger();
    }
}

}  // namespace engine
