// A speech service for tests: a server of the SSIP protocol (what speech-dispatcher speaks) on a
// Unix socket, which answers as the service does and keeps every command and every text it was
// asked to say, instead of saying it.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace speechtest {

class SsipServer {
  public:
    // Listens on path (replacing a socket there); voices are "name\tlanguage\tvariant" lines that
    // LIST SYNTHESIS_VOICES answers with.
    SsipServer(std::filesystem::path path, std::vector<std::string> voices);
    ~SsipServer();
    SsipServer(const SsipServer&) = delete;
    SsipServer& operator=(const SsipServer&) = delete;

    // What clients sent, one command a line, its first three words in capitals (the SPEAK data not
    // among them), and the texts of SPEAK, in order.
    std::vector<std::string> commands() const;
    std::vector<std::string> spoken() const;
    // Waits (up to a few seconds of real time: the server runs on its own thread) until at least
    // n texts have come.
    bool WaitForSpoken(size_t n) const;
    std::string address() const { return "unix_socket:" + path_.string(); }

  private:
    void Run();
    void Serve(int client);
    std::string Answer(const std::string& command);

    std::filesystem::path path_;
    std::vector<std::string> voices_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> commands_, spoken_;
};

}  // namespace speechtest
