#include "platform/log.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {
namespace {

using ListenerPtr = std::shared_ptr<const Log::Listener>;

struct LogState {
    // Recursive so that a listener may itself write a line without deadlocking.
    std::recursive_mutex mutex;
    std::shared_ptr<spdlog::sinks::sink> stderrSink;
    std::shared_ptr<spdlog::sinks::sink> fileSink;
    bool stderrEnabled = true;
    LogLevel stderrLevel = LogLevel::Info;
    int nextId = 1;
    std::vector<std::pair<int, ListenerPtr>> listeners;
};

// Never destroyed: lines written while other statics are torn down at exit must still work.
LogState& State() {
    static LogState* state = [] {
        auto* s = new LogState();
        s->stderrSink = std::make_shared<spdlog::sinks::stderr_sink_st>();
        s->stderrSink->set_pattern("[%l] %v");
        return s;
    }();
    return *state;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    return level == LogLevel::Error ? spdlog::level::err : spdlog::level::info;
}

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    spdlog::details::log_msg msg(spdlog::source_loc{}, "tessaly", ToSpdlog(level),
                                 spdlog::string_view_t(text.data(), text.size()));
    if (state.stderrEnabled && (level == LogLevel::Error || state.stderrLevel == LogLevel::Info)) {
        try {
            state.stderrSink->log(msg);
            state.stderrSink->flush();
        } catch (const std::exception&) {
            // stderr closed: there is nowhere left to say so.
        }
    }
    if (state.fileSink) {
        try {
            state.fileSink->log(msg);
            // Flushed per line so that the file still holds the last lines after a crash.
            state.fileSink->flush();
        } catch (const std::exception& e) {
            state.fileSink.reset();
            std::fprintf(stderr, "[error] Stopped writing the log file: %s\n", e.what());
        }
    }
    // A copy, so that a listener may add or remove listeners while it is being called.
    const auto listeners = state.listeners;
    for (const auto& [id, listener] : listeners) {
        (*listener)(level, text);
    }
}

// True when file is missing or a regular file; otherwise says what it is in problem. Opened
// without blocking, so that a FIFO with no reader cannot stop the program here.
bool IsRegularOrAbsent(const std::filesystem::path& file, std::string& problem) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
            problem = std::strerror(errno);  // a regular file that cannot be opened
            return false;
        }
    } else {
        const bool statted = ::fstat(fd, &info) == 0;
        ::close(fd);
        if (statted && S_ISREG(info.st_mode))
            return true;
    }
    problem =
        "it is not a regular file (a FIFO, a device or a folder); logging to standard error "
        "only";
    return false;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextId++;
    state.listeners.emplace_back(id, std::make_shared<const Listener>(std::move(listener)));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

bool Log::OpenFile(const std::filesystem::path& dir, std::size_t capBytes) {
    const std::filesystem::path file = dir / "tessaly.log";
    std::shared_ptr<spdlog::sinks::sink> sink;
    std::string problem;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        problem = ec.message();
    } else if (!IsRegularOrAbsent(file, problem)) {
        // A FIFO would block the start until something reads it; a device is no place either.
    } else {
        try {
            // One rotated file besides the current one.
            sink =
                std::make_shared<spdlog::sinks::rotating_file_sink_st>(file.string(), capBytes, 1);
            sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        state.fileSink = sink;
    }
    if (!sink) {
        Error("Could not open the log file " + file.string() + ": " + problem);
        return false;
    }
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.fileSink.reset();
}

void Log::SetStderr(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrEnabled = enabled;
}

void Log::SetStderrLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.stderrLevel = level;
}

// Registered in the body, once lines_ exists, since another thread may write at any moment.
LogCapture::LogCapture() : id_(0) {
    id_ = Log::AddListener([this](LogLevel level, std::string_view text) {
        lines_.push_back(LogLine{level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int count = 0;
    for (const LogLine& line : lines_) {
        if (line.level == level && line.text == text) {
            ++count;
        }
    }
    return count;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogLine& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
