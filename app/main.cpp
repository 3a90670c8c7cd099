// The tessaly program: the command line and the choice of how to run.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <string>

#include "app/app_options.h"
#include "app/sim/sim_main.h"

namespace {

int Main(int argc, char** argv) {
    CLI::App app{"Tessaly: a 5 x 5 merge puzzle game"};
    app.set_version_flag("--version", std::string("tessaly ") + TESSALY_VERSION);
    tessaly_app::AppOptions options;
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "Folder for the saved game and settings");
    auto* seed =
        app.add_option("--seed", options.seed, "Seed of the random source (reproduces a game)");
    app.add_option("--frames", options.frames, "Quit after this many frames")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--quit-after", options.quitAfter, "Quit after this many seconds")
        ->check(CLI::NonNegativeNumber);

    tessaly_app::SimOptions simOptions;
    std::string simDataDir;
    CLI::App* sim = app.add_subcommand(
        "sim", "Run the game headless: replay a scenario file, or let a bot play whole games");
    auto* scenario = sim->add_option("--scenario", simOptions.scenario,
                                     "Scenario file of JSON lines ('-' for standard input)");
    auto* bot = sim->add_option("--bot", simOptions.bot, "Bot to play: random or greedy")
                    ->check(CLI::IsMember({"random", "greedy"}));
    scenario->excludes(bot);
    sim->add_option("--games", simOptions.games, "Games for the bot to play")
        ->check(CLI::PositiveNumber);
    sim->add_option("--seed", simOptions.seed, "Seed of the random source");
    sim->add_option("--data-dir", simDataDir, "Folder for the store (default: a fresh one)");
    sim->add_flag("--restart", simOptions.restart,
                  "Bots: start each later game with the restart control, in place");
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

    CLI11_PARSE(app, argc, argv);
    if (sim->parsed()) {
        if (simOptions.scenario.empty() && simOptions.bot.empty()) {
            std::fprintf(stderr, "tessaly sim: give --scenario FILE or --bot random|greedy\n");
            return 2;
        }
        if (!simDataDir.empty())
            simOptions.dataDir = simDataDir;
        return tessaly_app::RunSim(simOptions);
    }
    if (!dataDir.empty())
        options.dataDir = dataDir;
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
    return 1;
}
