// The tessaly program: the command line and the choice of how to run.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>

#include "app/app_options.h"
#include "app/sim/sim_main.h"
#include "platform/data_dir.h"

namespace {

// What --help shows after the options: examples, and where the game keeps its files.
std::string PlayFooter() {
    // The folder comes from DataDir() and not from --data-dir, so the help names the default place
    // even when another folder is given.
    const std::string dir = engine::DataDir().string();
    return "Examples:\n"
           "  tessaly                          play (the window opens)\n"
           "  tessaly --seed 7                 play the game that seed 7 deals\n"
           "  tessaly --data-dir /tmp/second   play on a second profile\n"
           "  tessaly sim --bot greedy --games 100 --seed 1\n"
           "                                   let a bot play a hundred games\n"
           "  tessaly sim --scenario game.jsonl\n"
           "                                   replay a scenario file\n"
           "\n"
           "The saved game and settings are kept in " +
           dir +
           " (or in --data-dir);\n"
           "the log is " +
           dir +
           "/tessaly.log. The terminal shows warnings and errors only\n"
           "(all lines with --verbose).\n"
           "Exit status: 0 done, 1 the game could not run, 2 a wrong argument or no display.";
}

std::string SimFooter() {
    // Status 3 is what RunBots returns when it catches an InvariantViolation, so this text and
    // that return value have to change together.
    return "Examples:\n"
           "  tessaly sim --bot greedy --games 100 --seed 1\n"
           "  tessaly sim --scenario game.jsonl --check\n"
           "  tessaly sim --scenario - < game.jsonl\n"
           "\n"
           "Without --data-dir the store is a fresh temporary folder, removed afterwards.\n"
           "Exit status: 0 done, 1 the run could not start, 2 a wrong argument or a malformed\n"
           "scenario line, 3 an invariant broke (--check).";
}

// A wrong argument: the message, the usage line of the command it was meant for, and exit 2, as
// command-line programs do.
int WrongArgument(const CLI::App& command, const std::string& name, const std::string& message) {
    // The full name is passed in by the caller because the subcommand only knows itself as "sim",
    // while the messages should read "tessaly sim".
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    std::string usage = CLI::Formatter().make_usage(&command, name);
    // Strips the blank lines and spaces that may lead the usage text, so that it follows the
    // message directly. The empty() test comes first because front() needs at least one character.
    while (!usage.empty() && (usage.front() == '\n' || usage.front() == ' '))
        usage.erase(usage.begin());
    std::fprintf(stderr, "%sRun '%s --help' for more.\n", usage.c_str(), name.c_str());
    return 2;
}

// Binds each option to a local variable, lets parse() fill them in, then hands over to RunSim or
// RunPlay. The bound variables must outlive the parse, as CLI11 writes through the references it
// was given.
int Main(int argc, char** argv) {
    CLI::App app{"Tessaly: a 5 x 5 merge puzzle game"};
    app.name("tessaly");
    app.set_version_flag("--version", std::string("tessaly ") + TESSALY_VERSION);
    // Passed as a function, not as text, so the footer is built only when help is printed.
    app.footer(PlayFooter);
    tessaly_app::AppOptions options;
    // Read as a plain string and copied to options.dataDir after parsing only if it is not empty.
    // RunPlay chooses the pictures folder by whether that optional is set.
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Folder for the saved game, the settings and the log (default: " +
                       engine::DataDir().string() + ")");
    // The option's handle is kept so that count() can later tell a seed that was typed from the
    // default.
    auto* seed =
        app.add_option("--seed", options.seed, "Seed of the random source (reproduces a game)");
    app.add_option("--frames", options.frames, "Quit after this many frames")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--quit-after", options.quitAfter, "Quit after this many seconds")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--verbose", options.verbose,
                 "Also show the log's information lines on the terminal");

    // The subcommand has variables of its own: "tessaly --seed 7 sim --bot greedy" sets
    // options.seed and leaves simOptions.seed at its default.
    tessaly_app::SimOptions simOptions;
    std::string simDataDir;
    CLI::App* sim = app.add_subcommand(
        "sim", "Run the game headless: replay a scenario file, or let a bot play whole games");
    sim->footer(SimFooter);
    // No file check is attached, because "-" has to pass as a value.
    auto* scenario = sim->add_option("--scenario", simOptions.scenario,
                                     "Scenario file of JSON lines ('-' for standard input)");
    // RunBots tests the same two names itself, so a new bot has to be added in both places and in
    // the message below.
    auto* bot = sim->add_option("--bot", simOptions.bot, "Bot to play: random or greedy")
                    ->check(CLI::IsMember({"random", "greedy"}));
    // Giving both is a parse error; giving neither is not, and is caught after the parse.
    scenario->excludes(bot);
    // The upper bound still fits a 32-bit int. Game i, counted from 0, plays seed + i, so "--games
    // 3 --seed 5" plays the seeds 5, 6 and 7.
    sim->add_option("--games", simOptions.games, "Games for the bot to play")
        ->check(CLI::Range(1, 1000000000))
        ->capture_default_str();
    sim->add_option("--seed", simOptions.seed, "Seed of the random source")->capture_default_str();
    sim->add_option("--data-dir", simDataDir, "Folder for the store (default: a fresh one)");
    sim->add_flag("--restart", simOptions.restart,
                  "Bots: start each later game with the restart control, in place");
    // The check lets 0 through, and with 0 RunBots never pauses the game.
    sim->add_option("--background-every", simOptions.backgroundEvery,
                    "Bots: send the game to the background and back every this many seconds")
        ->check(CLI::NonNegativeNumber);
    sim->add_flag("--resume", simOptions.resume,
                  "Bots: the first game resumes the game the store holds");
    sim->add_flag("--print-saves", simOptions.printSaves,
                  "Bots: print each save of the store as it begins and once it is on disk");
    sim->add_flag("--print-memory", simOptions.printMemory,
                  "Bots: give each game's line the bytes of heap in use when it ends");
    sim->add_flag("--no-hints", simOptions.noHints,
                  "Start as if every first-game hint had been seen");
    sim->add_flag("--check", simOptions.check,
                  "Check the game's invariants after every frame; a broken one ends the run "
                  "with exit code 3");

    // CLI11 reports help and version requests as exceptions too. Their types derive from
    // ParseError, so their handlers must stand before it; otherwise --help would end as a wrong
    // argument with status 2. app.exit() prints the requested text and returns 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Once the word "sim" has been read, errors are shown with the subcommand's usage line.
        if (sim->parsed())
            return WrongArgument(*sim, "tessaly sim", e.what());
        return WrongArgument(app, "tessaly", e.what());
    }
    if (sim->parsed()) {
        if (simOptions.scenario.empty() && simOptions.bot.empty())
            return WrongArgument(*sim, "tessaly sim",
                                 "give --scenario FILE or --bot random|greedy");
        // An empty string leaves simOptions.dataDir as SimOptions set it.
        if (!simDataDir.empty())
            simOptions.dataDir = simDataDir;
        return tessaly_app::RunSim(simOptions);
    }
    if (!dataDir.empty())
        options.dataDir = dataDir;
    // With "--seed 0" count() is 1, so RunPlay plays seed 0; without the option it takes the
    // clock.
    options.seedGiven = seed->count() > 0;
    return tessaly_app::RunPlay(options);
}

}  // namespace

// Whatever escapes the program (a file system that fails in a way nothing foresaw) ends it with a
// message and exit code 1, not an abort.
int main(int argc, char** argv) {
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessaly: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tessaly: an unknown error ended the program\n");
    }
    // Reached only from the two handlers, since the try block returns Main's own code.
    return 1;
}
