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
#include "platform/headless_backend.h"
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
        std::string pattern = (base / "tessaly-sim-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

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

}  // namespace

int sim::RunScenario(std::istream& in, sim::SimSession& session) {
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        text = Trimmed(text);
        if (text.empty() || text[0] == '#')
            continue;
        sim::Json line = sim::Json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object())
            return Malformed(lineNo, "not a JSON object");
        auto cmd = line.find("cmd");
        if (cmd == line.end() || !cmd->is_string())
            return Malformed(lineNo, "no \"cmd\"");
        const sim::Command* command = sim::FindCommand(cmd->get<std::string>());
        if (!command)
            return Malformed(lineNo, "unknown command \"" + cmd->get<std::string>() + "\"");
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
        file.open(options.scenario);
        if (!file) {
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
