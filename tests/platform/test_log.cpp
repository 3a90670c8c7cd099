/*
 * Drives the process-wide logger through its static functions and checks what reaches listeners,
 * standard error and the log file. A LogCapture made before the logging collects the lines sent
 * while it lives, so most tests log first and then read the capture. The stderr switch, the open
 * file and the listeners belong to the process and outlast a test. Each test that quiets stderr
 * therefore turns it on again before any check that could end the test early, and the listener and
 * the file are released by the test that set them up.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"

namespace engine {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Log, ListenersHearEveryLineInWriteOrderUntilRemoved) {
    std::vector<std::string> heard;
    // The callback writes into the local vector through a reference, so it has to be removed
    // before the test returns.
    const int id = Log::AddListener([&](LogLevel level, std::string_view text) {
        heard.push_back((level == LogLevel::Error ? "E:" : "I:") + std::string(text));
    });
    LogCapture capture;
    Log::Info("first");
    Log::Error("second");
    Log::Info("first");
    Log::RemoveListener(id);
    Log::Info("after removal");
    Log::RemoveListener(id);  // unknown ids are ignored

    EXPECT_EQ(heard, (std::vector<std::string>{"I:first", "E:second", "I:first"}));
    // The capture outlives the listener, so it holds four lines, the one after the removal
    // included, while the listener heard three.
    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Error);
    EXPECT_EQ(capture.Count(LogLevel::Info, "first"), 2);
    EXPECT_EQ(capture.Count(LogLevel::Error, "first"), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error, "second"), 1);
    // A part of a line is enough for a match: the whole text is "after removal".
    EXPECT_TRUE(capture.Contains("removal"));
    EXPECT_FALSE(capture.Contains("third"));
    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(Log, CaptureHearsOnlyWhileItLives) {
    // Held by pointer so that the capture can be destroyed in mid-test, with one more line logged
    // after it is gone.
    auto outer = std::make_unique<LogCapture>();
    {
        LogCapture inner;
        Log::Info("both");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Log::Info("outer only");
    EXPECT_EQ(outer->Lines().size(), 2u);
    outer.reset();
    Log::Info("nobody");  // must not touch the destroyed captures
}

TEST(Log, LinesFromManyThreadsArriveWholeAndInEachThreadsOrder) {
    LogCapture capture;
    Log::SetStderr(false);
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // The number before the colon names the thread and the one after it counts that
            // thread's lines, so "2:17" is the eighteenth line of thread 2.
            for (int i = 0; i < kLines; ++i) {
                Log::Info(std::to_string(t) + ":" + std::to_string(i));
            }
        });
    }
    // All writers must be done before stderr comes back on and the captured lines are read.
    for (std::thread& thread : threads) {
        thread.join();
    }
    Log::SetStderr(true);

    ASSERT_EQ(capture.Lines().size(), size_t{kThreads} * kLines);
    // Threads may interleave freely, so order is checked per thread: next[t] is the index expected
    // from thread t. "2:17" passes only while next[2] is 17, which then becomes 18. A lost,
    // repeated or swapped line breaks that count.
    std::vector<int> next(kThreads, 0);
    for (const LogLine& line : capture.Lines()) {
        const int thread = std::stoi(line.text.substr(0, line.text.find(':')));
        const int index = std::stoi(line.text.substr(line.text.find(':') + 1));
        EXPECT_EQ(index, next[static_cast<size_t>(thread)]++) << line.text;
    }
}

TEST(Log, StderrShowsLevelAndTextAndCanBeQuieted) {
    ::testing::internal::CaptureStderr();
    Log::Info("to stderr");
    Log::Error("an error");
    Log::SetStderr(false);
    Log::Info("quiet");
    Log::SetStderr(true);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The whole output is compared, so the line logged while stderr was off must leave no trace.
    EXPECT_EQ(err, "[info] to stderr\n[error] an error\n");
}

TEST(Log, FileIsCappedAndKeepsTheNewestLines) {
    testing::TempDir dir;
    const std::filesystem::path logs = dir / "logs";  // created by OpenFile
    constexpr size_t kCap = 4096;
    ASSERT_TRUE(Log::OpenFile(logs, kCap));
    Log::SetStderr(false);
    // Each message is at least 47 characters, so 500 of them come to over 23,500 bytes. Two files
    // of 4096 bytes hold at most 8192, which forces the oldest lines out.
    for (int i = 0; i < 500; ++i) {
        Log::Info("line " + std::to_string(i) + " " + std::string(40, 'x'));
    }
    Log::Error("the last line");
    Log::SetStderr(true);
    // Closed before the files are read; the line that follows must not reach them.
    Log::CloseFile();
    Log::Info("after closing");

    const std::filesystem::path current = logs / "tessaly.log";
    const std::filesystem::path older = logs / "tessaly.1.log";
    ASSERT_TRUE(std::filesystem::exists(current));
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_FALSE(std::filesystem::exists(logs / "tessaly.2.log"));
    EXPECT_LE(std::filesystem::file_size(current), kCap);
    EXPECT_LE(std::filesystem::file_size(older), kCap);

    const std::string text = ReadFile(current);
    EXPECT_NE(text.find("[error] the last line\n"), std::string::npos);
    EXPECT_EQ(text.find("after closing"), std::string::npos);
    // Both files are searched together, since the first line could otherwise have survived in the
    // older one.
    EXPECT_EQ((ReadFile(older) + text).find("line 0 "), std::string::npos);
}

TEST(Log, FileThatCannotBeOpenedSaysSoOnce) {
    testing::TempDir dir;
    std::ofstream(dir / "plain-file") << "not a folder";
    LogCapture capture;
    Log::SetStderr(false);
    // The parent of the wanted folder is a plain file, so the folder cannot be made.
    EXPECT_FALSE(Log::OpenFile(dir / "plain-file" / "logs"));
    Log::Info("still logging");
    Log::SetStderr(true);
    // Exactly two lines: the one error from opening, then the message itself. A logger that
    // complained again at each later line would give more.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(capture.Lines()[0].text.find((dir / "plain-file" / "logs" / "tessaly.log").string()),
              std::string::npos);
    EXPECT_EQ(capture.Lines()[1].text, "still logging");
}

// A FIFO with no reader would block an ordinary open for ever; a folder or a FIFO in the log's
// place is said once and the program logs to standard error alone.
TEST(Log, ALogThatIsNotARegularFileIsNeverWaitedFor) {
    for (const bool fifo : {true, false}) {
        testing::TempDir dir;
        const std::filesystem::path file = dir / "tessaly.log";
        if (fifo)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(file);
        LogCapture capture;
        Log::SetStderr(false);
        // OpenFile takes the folder; the FIFO or directory already sits under the name the log
        // file would have.
        EXPECT_FALSE(Log::OpenFile(dir.Path()));
        Log::Info("still logging");
        Log::SetStderr(true);
        ASSERT_EQ(capture.Lines().size(), 2u) << fifo;
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(capture.Lines()[0].text.find("not a regular file"), std::string::npos)
            << capture.Lines()[0].text;
        EXPECT_EQ(capture.Lines()[1].text, "still logging");
    }
}

}  // namespace
}  // namespace engine
