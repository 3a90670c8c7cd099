// The debug log in the browser: lines go to the page's console (info and error) and to every
// listener. There is no log file; the console is where a player's or developer's browser keeps it.
#include <emscripten.h>

#include <map>
#include <string>

#include "platform/log.h"

namespace engine {

namespace {

// clang-format off
EM_JS(void, tw_console_line, (int error, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (error)
        console.error(line);
    else
        console.log(line);
});
// clang-format on

struct LogState {
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    bool toConsole = true;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.toConsole)
        tw_console_line(level == LogLevel::Error ? 1 : 0, text.data(),
                        static_cast<int>(text.size()));
    // A listener may add or remove listeners; walk a copy.
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners)
        if (listener)
            listener(level, text);
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    State().listeners.erase(id);
}

bool Log::OpenFile(const std::filesystem::path&, std::size_t) {
    Error("Log file: the browser has no log file; the log goes to the page's console");
    return false;
}

void Log::CloseFile() {}

void Log::SetStderr(bool enabled) {
    State().toConsole = enabled;
}

// The page's console keeps every line: a developer filters it there.
void Log::SetStderrLevel(LogLevel) {}

LogCapture::LogCapture() {
    id_ = Log::AddListener([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (auto& line : lines_)
        if (line.level == level && line.text == text)
            ++n;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

}  // namespace engine
