#include "platform/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "temp_dir.h"

namespace engine {
namespace {

// Every byte comes back, past the reader's chunk size and through NULs and line ends untouched.
TEST(ReadFileBytes, ReturnsTheWholeFileByteForByte) {
    testing::TempDir dir;
    std::string bytes;
    for (int i = 0; i < 40000; ++i)
        bytes.push_back(static_cast<char>(i * 7 % 256));
    bytes += std::string("\r\n\0end", 6);
    std::ofstream(dir / "data.bin", std::ios::binary) << bytes;
    { std::ofstream empty(dir / "empty.txt"); }

    std::string error = "untouched";
    EXPECT_EQ(ReadFileBytes(dir / "data.bin", &error), bytes);
    EXPECT_EQ(ReadFileBytes(dir / "empty.txt", &error), std::string());
    EXPECT_EQ(error, "untouched");
}

TEST(ReadFileBytes, AMissingFileOrAFolderIsNoFileWithTheReason) {
    testing::TempDir dir;
    std::string error;
    EXPECT_EQ(ReadFileBytes(dir / "missing.txt", &error), std::nullopt);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_EQ(ReadFileBytes(dir.Path(), &error), std::nullopt);
    EXPECT_EQ(error, "Is a directory");
    EXPECT_EQ(ReadFileBytes(dir / "missing.txt"), std::nullopt);  // no reason asked for
}

// A FIFO (whose open would wait for a writer), a device that never ends and a file beyond the
// limit are refused at once, each with its reason.
TEST(ReadFileBytes, OnlyARegularFileWithinTheLimitIsRead) {
    testing::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.txt");
    std::ofstream(dir / "big.txt", std::ios::binary) << std::string(1001, 'x');
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {{"pipe.txt", "not a regular file"},
                 {"zero.txt", "not a regular file"},
                 {"big.txt", "larger than 1000 bytes"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ReadFileBytes(dir / c.name, &error, 1000), std::nullopt) << c.name;
        EXPECT_EQ(error, c.why) << c.name;
    }
    EXPECT_EQ(ReadFileBytes(dir / "big.txt", nullptr, 1001), std::string(1001, 'x'));
}

}  // namespace
}  // namespace engine
