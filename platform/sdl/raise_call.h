// A second copy of the game started on a data folder that a first copy has open asks the first to
// bring its window to the front, through a socket in the data folder ("tessaly.raise"). Where the
// window system does not let a program raise its own window (Wayland), the first copy answers so,
// and the second says it.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace engine::sdl {

class RaiseListener {
  public:
    // Listens on "<folder>/tessaly.raise", made anew (the caller holds the folder's lock, so a
    // socket left there is a dead copy's). canRaise: whether this window system lets the window
    // come to the front; every asker is told. Null, after one information line, when the socket
    // cannot be made (a read-only folder, a path too long for a socket).
    static std::unique_ptr<RaiseListener> Listen(const std::filesystem::path& folder,
                                                 bool canRaise);
    // Stops listening and removes the socket.
    ~RaiseListener();
    RaiseListener(const RaiseListener&) = delete;
    RaiseListener& operator=(const RaiseListener&) = delete;

    // True when a copy has asked since the last call; from the game's thread. Each ask also
    // pushes an SDL user event, so that a sleeping loop wakes at once.
    bool TakeAsk();

  private:
    RaiseListener(int fd, std::filesystem::path path, bool canRaise);
    void Serve();

    int fd_;
    std::filesystem::path path_;
    bool canRaise_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> asks_{0};
    std::thread thread_;
};

enum class RaiseAnswer {
    Raised,       // the first copy brings its window to the front
    CannotRaise,  // the first copy's window system does not allow it
    NoAnswer,     // nobody listens (an older copy), or no answer within a second
};

// Asks the copy that has the folder open to bring its window to the front.
RaiseAnswer AskToRaise(const std::filesystem::path& folder);
// What to tell the player about the answer, in one sentence; empty for NoAnswer.
std::string RaiseAnswerText(RaiseAnswer answer);

}  // namespace engine::sdl
