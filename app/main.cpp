// The command line of `tessaly`. A stand-in that runs the desktop game until the full command
// line (with `sim` and `bench`) replaces it.
#include <CLI/CLI.hpp>

#include "app/play.h"

int main(int argc, char** argv) {
    CLI::App app{"Tessaly, a 5 x 5 merge puzzle"};
    Velmora::Tessaly::PlayOptions play;
    std::string dataDir, assetDir, screenshot;
    app.add_option("--frames", play.frames, "End after this many frames");
    app.add_option("--quit-after", play.quitAfter, "End after this many seconds");
    app.add_option("--data-dir", dataDir, "Folder of the store and the log");
    app.add_option("--assets", assetDir, "Folder holding art/ and sounds/");
    app.add_option("--screenshot", screenshot, "Write the last frame to this PNG file");
    app.add_option("--seed", play.seed, "Seed of the game's random source");
    app.add_option("--renderer", play.renderer, "SDL render driver to use (e.g. software)");
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    CLI11_PARSE(app, argc, argv);
    play.dataDir = dataDir;
    play.assetDir = assetDir;
    play.screenshot = screenshot;
    play.vsync = !noVsync;
    return Velmora::Tessaly::Play(play);
}
