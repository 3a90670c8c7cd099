// Runs a command (usually `tessaly sim ...`) and checks its output against an expectation file.
//
//   scenario_check EXPECT_FILE -- COMMAND [ARGS...]
//
// Lines of the expectation file ('#' starts a comment line):
//   exit N            the command's exit code (0 when not given)
//   stderr: TEXT      some line of standard error contains TEXT
//   not: TEXT         no line of standard output contains TEXT
//   hash: HEX         the first bot game line's final board and score hash to HEX (FNV-1a, 64 bits)
//   TEXT              some line of standard output contains TEXT, at or after the line where
//                     the previous such expectation matched, or on that line (in order)
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Quote(const std::string& arg) {
    std::string out = "'";
    for (char ch : arg)
        out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// FNV-1a of the rows (joined by '/'), '|' and the score: a change of either moves the hash.
std::string GameHash(const std::vector<std::string>& out) {
    for (const std::string& line : out) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("game"))
            continue;
        std::string text;
        for (const auto& row : j["board"])
            text += row.get<std::string>() + "/";
        text += "|" + std::to_string(j["score"].get<int>());
        uint64_t h = 14695981039346656037ull;
        for (unsigned char ch : text) {
            h ^= ch;
            h *= 1099511628211ull;
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        return hex;
    }
    return "(no game line)";
}

int Run(int argc, char** argv) {
    if (argc < 4 || std::string(argv[2]) != "--") {
        std::cerr << "usage: scenario_check EXPECT_FILE -- COMMAND [ARGS...]\n";
        return 2;
    }
    std::vector<std::string> expectations = ReadLines(argv[1]);
    if (expectations.empty()) {
        std::cerr << "scenario_check: no expectations in " << argv[1] << "\n";
        return 2;
    }
    char dirTemplate[] = "/tmp/scenario-check-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::cerr << "scenario_check: cannot make a temporary folder\n";
        return 2;
    }
    std::filesystem::path dir = dirTemplate;
    std::string command;
    for (int i = 3; i < argc; ++i)
        command += Quote(argv[i]) + " ";
    command += "> " + Quote((dir / "out").string()) + " 2> " + Quote((dir / "err").string()) +
               " < /dev/null";
    int status = std::system(command.c_str());
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::vector<std::string> out = ReadLines(dir / "out");
    std::vector<std::string> err = ReadLines(dir / "err");
    std::filesystem::remove_all(dir);

    int failures = 0;
    auto fail = [&](const std::string& what) {
        std::cerr << "FAILED: " << what << "\n";
        ++failures;
    };
    int wantedExit = 0;
    size_t next = 0;  // the first output line the next ordered expectation may match
    for (const std::string& raw : expectations) {
        std::string e = raw;
        while (!e.empty() && (e.back() == '\r' || e.back() == ' '))
            e.pop_back();
        if (e.empty() || e[0] == '#')
            continue;
        if (StartsWith(e, "exit ")) {
            wantedExit = std::atoi(e.c_str() + 5);
        } else if (StartsWith(e, "stderr: ")) {
            std::string text = e.substr(8);
            bool found = false;
            for (const std::string& line : err)
                found = found || line.find(text) != std::string::npos;
            if (!found)
                fail("standard error has no line with: " + text);
        } else if (StartsWith(e, "not: ")) {
            std::string text = e.substr(5);
            for (const std::string& line : out)
                if (line.find(text) != std::string::npos) {
                    fail("unexpected output: " + line);
                    break;
                }
        } else if (StartsWith(e, "hash: ")) {
            std::string got = GameHash(out);
            if (got != e.substr(6))
                fail("game hash is " + got + ", expected " + e.substr(6));
        } else {
            size_t i = next;
            while (i < out.size() && out[i].find(e) == std::string::npos)
                ++i;
            if (i == out.size()) {
                fail("no output line (in order) with: " + e);
            } else {
                next = i;  // a later expectation may match the same line
            }
        }
    }
    if (code != wantedExit)
        fail("exit code " + std::to_string(code) + ", expected " + std::to_string(wantedExit));
    if (failures) {
        std::cerr << "--- standard output\n";
        for (const std::string& line : out)
            std::cerr << line << "\n";
        std::cerr << "--- standard error\n";
        for (const std::string& line : err)
            std::cerr << line << "\n";
    }
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {  // a file that cannot be read, a failed allocation
        std::cerr << "scenario_check: " << e.what() << "\n";
        return 2;
    }
}
