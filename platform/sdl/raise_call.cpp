/*
 * Lets a second copy of the game reach the first through a Unix socket in the data folder. Listen
 * binds the socket and starts a thread running Serve, which counts each connection, answers with
 * one byte and wakes SDL's event loop; the game's thread then collects the count with TakeAsk. On
 * the other side AskToRaise connects, waits for that byte and turns it into a RaiseAnswer.
 */
#include "platform/sdl/raise_call.h"

#include <SDL.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/log.h"

namespace engine::sdl {

namespace {

constexpr const char* kSocketName = "tessaly.raise";
constexpr char kRaised = 'R', kCannot = 'W';

// The socket's address for a path, or false when the path is too long for one.
bool AddressOf(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The terminating zero must fit too: of Linux's 108 bytes, 107 are left for the path.
    if (text.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

std::unique_ptr<RaiseListener> RaiseListener::Listen(const std::filesystem::path& folder,
                                                     bool canRaise) {
    const std::filesystem::path path = folder / kSocketName;
    sockaddr_un address;
    if (!AddressOf(path, address)) {
        Log::Info("No call to bring this window to the front: the data folder's path is too long");
        return nullptr;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Log::Info(std::string("No call to bring this window to the front: ") +
                  std::strerror(errno));
        return nullptr;
    }
    std::error_code ec;
    // bind fails when the path already exists, so a leftover socket goes first. The error code is
    // ignored: usually there is nothing to remove, and a real obstacle shows up in bind.
    std::filesystem::remove(path, ec);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0) {
        Log::Info("No call to bring this window to the front: " + path.string() + ": " +
                  std::strerror(errno));
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<RaiseListener>(new RaiseListener(fd, path, canRaise));
}

RaiseListener::RaiseListener(int fd, std::filesystem::path path, bool canRaise)
    : fd_(fd), path_(std::move(path)), canRaise_(canRaise) {
    // Started in the body, when every member that Serve reads is already initialised.
    thread_ = std::thread([this] { Serve(); });
}

RaiseListener::~RaiseListener() {
    // The order matters: the thread is told to stop and joined before fd_ is closed, as Serve
    // polls and accepts on it until then.
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    close(fd_);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

void RaiseListener::Serve() {
    while (!stopping_) {
        pollfd waiting{fd_, POLLIN, 0};
        // A short wait, so that the destructor's stop is seen soon.
        if (poll(&waiting, 1, 200) <= 0 || !(waiting.revents & POLLIN))
            continue;
        int caller = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (caller < 0)
            continue;
        // Nothing is read from the caller: the call itself is the whole question. It is
        // counted before the answer goes, so an asker that has its answer finds it counted.
        ++asks_;
        const char answer = canRaise_ ? kRaised : kCannot;
        (void)!send(caller, &answer, 1, MSG_NOSIGNAL);
        close(caller);
        SDL_Event wake;
        SDL_zero(wake);
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
}

bool RaiseListener::TakeAsk() {
    // Reading and resetting in one atomic step loses no ask that arrives in between. Three asks
    // before a call give one true, then false.
    return asks_.exchange(0) > 0;
}

RaiseAnswer AskToRaise(const std::filesystem::path& folder) {
    sockaddr_un address;
    if (!AddressOf(folder / kSocketName, address))
        return RaiseAnswer::NoAnswer;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return RaiseAnswer::NoAnswer;
    // Limits the wait in recv to one second, so a listener that accepts late or never cannot hang
    // the asker.
    timeval second{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &second, sizeof second);
    char answer = 0;
    const bool heard =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        recv(fd, &answer, 1, 0) == 1;
    close(fd);
    if (!heard)
        return RaiseAnswer::NoAnswer;
    // An unknown byte counts as no answer.
    return answer == kRaised   ? RaiseAnswer::Raised
           : answer == kCannot ? RaiseAnswer::CannotRaise
                               : RaiseAnswer::NoAnswer;
}

std::string RaiseAnswerText(RaiseAnswer answer) {
    switch (answer) {
        case RaiseAnswer::Raised:
            return "Its window was brought to the front.";
        case RaiseAnswer::CannotRaise:
            return "Its window cannot be brought to the front here (Wayland does not let a "
                   "program raise its own window): switch to it from the task bar.";
        case RaiseAnswer::NoAnswer:
            break;
    }
    return {};
}

}  // namespace engine::sdl
