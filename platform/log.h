// The debug log: plain text lines at two levels, information and error.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Process-wide debug log. Lines go to stderr (unless quieted), to the log file once one is
// opened, and to every listener, in the order they were written. Safe to call from any thread:
// each line is delivered whole to every sink and listener before the next line starts.
class Log {
  public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    // Writes one information line.
    static void Info(std::string_view text);
    // Writes one error line.
    static void Error(std::string_view text);

    // Adds a listener that hears every later line; returns an id for RemoveListener.
    static int AddListener(Listener listener);
    // Removes a listener; once it returns the listener is never called again. Unknown ids are
    // ignored.
    static void RemoveListener(int id);

    // Size at which "tessaly.log" rotates to "tessaly.1.log"; the two together stay under twice it.
    static constexpr std::size_t kFileCapBytes = std::size_t{1024} * 1024;

    // Also writes to "tessaly.log" in dir (created when missing), capped at capBytes; the older
    // half rotates to "tessaly.1.log" and the oldest text is dropped. Returns false, with an error
    // line, when the file cannot be opened; logging to stderr goes on. Replaces an open file.
    static bool OpenFile(const std::filesystem::path& dir, std::size_t capBytes = kFileCapBytes);
    // Stops writing to the log file.
    static void CloseFile();
    // Turns the copy of every line to stderr on or off (on by default).
    static void SetStderr(bool enabled);
    // Lines below level no longer go to stderr (Info by default: every line); the log file and
    // the listeners still get every line.
    static void SetStderrLevel(LogLevel level);
};

// Records every line written while it lives; for tests and the simulator. Read its lines while
// no other thread is writing to the log.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // Number of lines at that level whose text equals text exactly.
    int Count(LogLevel level, std::string_view text) const;
    // True when some line's text contains fragment.
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
