// The tessaly program: the command line and the choice of how to run.
#include <CLI/CLI.hpp>
#include <string>

#include "app/app_options.h"

int main(int argc, char** argv) {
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
    CLI11_PARSE(app, argc, argv);
    if (!dataDir.empty())
        options.dataDir = dataDir;
    options.seedGiven = seed->count() > 0;
    return tessaly_app::RunPlay(options);
}
