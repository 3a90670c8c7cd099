#include "app/sim/sim_main.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>
#include <vector>

#include "app/game_app.h"
#include "app/sim/sim_bots.h"
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "flow/hints.h"
#include "platform/database.h"
#include "platform/headless_backend.h"
#include "platform/json_text.h"
#include "platform/log.h"

namespace tessaly_app {

namespace {

// A fresh folder under the system's temporary folder, removed when the run ends.
class TempFolder {
  public:
    // Leaves path() empty when there is no temporary folder (a $TMPDIR that is not a folder).
    TempFolder() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            return;
        // mkdtemp replaces the six X's in place, so it needs a writable buffer; the finished name
        // is copied to path_ before that buffer goes.
        std::string pattern = (base / "tessaly-sim-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            path_ = made;
    }
    ~TempFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Carriage returns count as blanks, so a file with Windows line endings reads the same. A space, a
// tab, "{}" and a carriage return give first 2 and last 3, hence the two characters "{}".
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

int Malformed(int lineNo, const std::string& message) {
    std::cerr << "tessaly sim: line " << lineNo << ": " << message << std::endl;
    return 2;
}

// What a scenario line may hold: far more than any command needs, little enough that reading and
// parsing a hostile line stays quick (a JSON object's keys are kept in order, so each key costs a
// look through those before it).
constexpr size_t kLongestLine = 1 << 20;
constexpr size_t kMostKeys = 1000;

enum class LineRead { Line, End, TooLong, Failed };

// Reads up to the next newline; never keeps more than kLongestLine bytes of a line.
LineRead ReadLine(std::istream& in, std::string& text) {
    text.clear();
    std::streambuf* buf = in.rdbuf();
    try {
        for (;;) {
            const int c = buf->sbumpc();
            if (c == std::char_traits<char>::eof())
                return text.empty() ? LineRead::End : LineRead::Line;
            if (c == '\n')
                return LineRead::Line;
            if (text.size() == kLongestLine)
                return LineRead::TooLong;
            text.push_back(static_cast<char>(c));
        }
    } catch (const std::exception&) {
        return LineRead::Failed;  // a folder given as the file: its reading fails here
    }
}

// Counts the keys of every object in a line, in one linear pass, and stops past kMostKeys.
struct KeyCounter : nlohmann::json_sax<sim::Json> {
    size_t keys = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return ++keys <= kMostKeys; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

}  // namespace

int sim::RunScenario(std::istream& in, sim::SimSession& session) {
    std::string text;
    int lineNo = 0;
    for (;;) {
        const LineRead read = ReadLine(in, text);
        if (read == LineRead::End)
            break;
        ++lineNo;
        if (read == LineRead::Failed) {
            std::cerr << "tessaly sim: line " << lineNo << ": cannot be read" << std::endl;
            return 1;
        }
        if (read == LineRead::TooLong)
            return Malformed(lineNo, "longer than " + std::to_string(kLongestLine) + " bytes");
        // The JSON reader would take a NUL byte for the end of the text and drop what follows.
        if (text.find('\0') != std::string::npos)
            return Malformed(lineNo, "holds a NUL byte");
        text = Trimmed(text);
        if (text.empty() || text[0] == '#')
            continue;
        KeyCounter counter;
        if (!sim::Json::sax_parse(text, &counter, nlohmann::json::input_format_t::json, false) &&
            counter.keys > kMostKeys)
            return Malformed(lineNo, "more than " + std::to_string(kMostKeys) + " keys");
        sim::Json line = sim::Json::parse(text, nullptr, false);
        if (line.is_discarded())
            return Malformed(lineNo, "not a JSON object: " + engine::WhyNotJson(text));
        if (!line.is_object())
            return Malformed(lineNo, "not a JSON object");
        auto cmd = line.find("cmd");
        if (cmd == line.end() || !cmd->is_string())
            return Malformed(lineNo, "no \"cmd\"");
        const sim::Command* command = sim::FindCommand(cmd->get<std::string>());
        if (!command)
            return Malformed(lineNo, "unknown command " + sim::Quoted(cmd->get<std::string>()));
        try {
            command->run(session, line);
        } catch (const sim::SimError& e) {
            return Malformed(lineNo, command->name + ": " + e.what());
        } catch (const sim::InvariantViolation& v) {
            sim::ReportViolation(v, "on line " + std::to_string(lineNo), std::cerr);
            return 3;
        }
    }
    return 0;
}

int RunSim(const SimOptions& options) {
    TempFolder temp;
    std::filesystem::path dataDir = options.dataDir ? *options.dataDir : temp.path();
    if (dataDir.empty()) {
        std::cerr << "tessaly sim: cannot make a temporary folder" << std::endl;
        return 1;
    }
    // The game saves at every move; a store that goes with the run's temporary folder is not
    // worth a disk flush each time (a folder given with --data-dir is flushed as the game's is).
    if (!options.dataDir)
        engine::Database::SetFlushEachCommit(false);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // Log lines are events on standard output (scenarios) or kept out of the bots' lines. Lines
    // written before a scenario's session exists (a log file or store that cannot be opened)
    // become events too, once it does.
    engine::Log::SetStderr(false);
    std::vector<engine::LogLine> early;
    int earlyListener =
        engine::Log::AddListener([&early](engine::LogLevel level, std::string_view text) {
            early.push_back({level, std::string(text)});
        });
    engine::Log::OpenFile(dataDir);

    if (!options.bot.empty()) {
        engine::Log::RemoveListener(earlyListener);
        int code = sim::RunBots(options, dataDir, std::cout);
        engine::Log::CloseFile();
        return code;
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (options.scenario != "-") {
        // A folder opens as a file would, and then reads as if it were empty.
        if (!std::filesystem::is_directory(options.scenario, ec))
            file.open(options.scenario);
        if (!file.is_open()) {
            engine::Log::RemoveListener(earlyListener);
            std::cerr << "tessaly sim: cannot read " << options.scenario << std::endl;
            return 1;
        }
        in = &file;
    }
    engine::HeadlessBackend backend;
    int code = 0;
    {
        GameApp app(backend, {dataDir, options.seed, /*recordSystem=*/true});
        if (options.noHints)
            Velmora::Tessaly::Hints::MarkAllSeen(app.engine().prefs());
        engine::Log::RemoveListener(earlyListener);
        sim::SimSession session(backend, app, &std::cout);
        for (const engine::LogLine& line : early)
            session.EmitLog(line.level, line.text);
        if (options.check)
            session.EnableChecks();
        try {
            if (!session.Start()) {
                std::cerr << "tessaly sim: the game scene did not load" << std::endl;
                code = 1;
            } else {
                code = sim::RunScenario(*in, session);
                if (code == 0)
                    app.engine().Quit();  // saves what is left, as the desktop does on quit
            }
        } catch (const sim::InvariantViolation& v) {
            sim::ReportViolation(v, "at the start", std::cerr);
            code = 3;
        }
    }
    engine::Log::CloseFile();
    return code;
}

}  // namespace tessaly_app
