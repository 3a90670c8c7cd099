/*
 * Answers speech clients on a Unix socket from a thread of its own. The constructor binds the
 * socket and starts Run, which accepts a client and stays in Serve until that client leaves. Serve
 * cuts the incoming bytes into lines: a command is recorded and gets its reply from Answer, and
 * after SPEAK the lines are gathered into one text until a lone dot. The test's thread reads both
 * records as copies under mutex_, and the atomic stop_ ends the loops when the server is
 * destroyed.
 */
#include "ssip_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>

namespace speechtest {

namespace {

// send may take only part of the text, so the loop goes on from what was sent. MSG_NOSIGNAL turns
// a write to a client that has gone into an error, where SIGPIPE would end the whole test process.
bool SendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool Starts(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// SSIP's words are of any letter case: the command's first three words in capitals, the rest (a
// value: a language, a client's name) as sent.
std::string Normalized(const std::string& line) {
    std::string out = line;
    int words = 0;
    for (char& c : out) {
        // The third space ends the capitals: "set self language en" becomes "SET SELF LANGUAGE
        // en". A line with fewer spaces is raised whole, so "speak" matches the exact comparison
        // with SPEAK.
        if (c == ' ' && ++words == 3)
            break;
        // toupper is undefined for negative values, which a plain char can hold for bytes of UTF-8
        // text.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

SsipServer::SsipServer(std::filesystem::path path, std::vector<std::string> voices)
    : path_(std::move(path)), voices_(std::move(voices)) {
    // bind fails on a path that exists, so a socket file left behind has to go first.
    std::filesystem::remove(path_);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and the copy stops one byte short, so the path keeps its ending
    // zero.
    std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 4) != 0) {
        ::close(listener_);
        // Without a listener no thread starts; the destructor checks for both cases.
        listener_ = -1;
        return;
    }
    // Started last, when the socket already listens: a client can connect as soon as the
    // constructor returns.
    thread_ = std::thread([this] { Run(); });
}

SsipServer::~SsipServer() {
    // The order matters: the flag lets Run finish, the join waits for it, and only then is the
    // socket it polls closed.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
    std::filesystem::remove(path_);
}

std::vector<std::string> SsipServer::commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::vector<std::string> SsipServer::spoken() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return spoken_;
}

bool SsipServer::WaitForSpoken(size_t n) const {
    // 500 tries 10 ms apart make about five seconds. The lock is let go before each sleep, or
    // Serve could not add the text being waited for.
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (spoken_.size() >= n)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void SsipServer::Run() {
    // One client at a time, as the game keeps one connection.
    while (!stop_) {
        // The 20 ms limit brings the loop back to stop_ even when nobody connects.
        pollfd wait{listener_, POLLIN, 0};
        if (::poll(&wait, 1, 20) <= 0)
            continue;
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        Serve(client);
        ::close(client);
    }
}

// The first match wins, so the SET SELF cases must stand before the plain SET, which would match
// them too. In a reply of several lines a hyphen after the number means more follows and a space
// marks the last: two voices give two "249-" lines and one "249 " line.
std::string SsipServer::Answer(const std::string& command) {
    if (Starts(command, "SET SELF CLIENT_NAME"))
        return "208 OK CLIENT NAME SET\r\n";
    if (Starts(command, "SET SELF LANGUAGE"))
        return "201 OK LANGUAGE SET\r\n";
    if (Starts(command, "SET SELF PRIORITY"))
        return "202 OK PRIORITY SET\r\n";
    if (Starts(command, "SET"))
        return "203 OK SET\r\n";
    if (command == "SPEAK")
        return "230 OK RECEIVING DATA\r\n";
    if (command == "LIST SYNTHESIS_VOICES") {
        std::string out;
        for (const std::string& v : voices_)
            out += "249-" + v + "\r\n";
        return out + "249 OK VOICE LIST SENT\r\n";
    }
    if (Starts(command, "CANCEL"))
        return "213 OK CANCELED\r\n";
    if (Starts(command, "STOP"))
        return "210 OK STOPPED\r\n";
    if (command == "QUIT")
        return "231 HAPPY HACKING\r\n";
    if (Starts(command, "HISTORY GET CLIENT_ID"))
        return "245-1\r\n245 OK CLIENT ID SENT\r\n";
    return "299 OK\r\n";
}

void SsipServer::Serve(int client) {
    // A stream keeps no message borders: one read may end inside a line or bring several. What has
    // no line end yet waits here for the next read.
    std::string pending;
    bool speaking = false;
    std::string text;
    int messages = 0;
    while (!stop_) {
        pollfd wait{client, POLLIN, 0};
        if (::poll(&wait, 1, 20) <= 0)
            continue;
        char buffer[4096];
        ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
        // Zero means the client closed the connection, a negative value an error; Run closes the
        // socket in both cases.
        if (n <= 0)
            return;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find("\r\n")) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 2);
            if (speaking) {
                if (line == ".") {
                    speaking = false;
                    {
                        // Recorded before the reply goes out, so a client that has its answer can
                        // count on the text being in spoken_.
                        std::lock_guard<std::mutex> lock(mutex_);
                        spoken_.push_back(text);
                    }
                    text.clear();
                    SendAll(client,
                            "225-" + std::to_string(++messages) + "\r\n225 OK MESSAGE QUEUED\r\n");
                    continue;
                }
                // A data line that starts with a dot comes with a second one.
                if (Starts(line, ".."))
                    line.erase(0, 1);
                text += (text.empty() ? "" : "\n") + line;
                continue;
            }
            line = Normalized(line);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                commands_.push_back(line);
            }
            SendAll(client, Answer(line));
            // The state changes inside the line loop, so data lines that came in the same read as
            // SPEAK are already taken as text.
            if (line == "SPEAK")
                speaking = true;
            if (line == "QUIT")
                return;
        }
    }
}

}  // namespace speechtest
