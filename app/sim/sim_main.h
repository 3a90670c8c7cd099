// `tessaly sim`: scenario files and bots on the real game, headless.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace tessaly_app {

struct SimOptions {
    std::string scenario;  // a file, or "-" for standard input
    std::string bot;       // "random" or "greedy"; empty for a scenario run
    int games = 1;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> dataDir;  // none: a fresh temporary folder
    bool check = false;                            // check the invariants after every frame
    // Bots: start each game after the first with the game-over panel's restart control, in
    // place, rather than by loading the scene again.
    bool restart = false;
    // Bots: send the application to the background and back after a move once this many seconds
    // of game time have passed since the last time (0: never), as a player switching apps does.
    double backgroundEvery = 0;
    // Bots: the first game resumes the game the store holds, as the game scene does, instead of
    // starting new; with printSaves it prints what it resumed.
    bool resume = false;
    // Bots: print every save of the store, when it begins and once it is on disk.
    bool printSaves = false;
    // Bots: each game's line also gives "heap", the bytes of heap in use once the game has ended.
    bool printMemory = false;
    // Start as if every first-game hint had been seen (a fresh data folder shows them).
    bool noHints = false;
};

// Runs a scenario or the bots; returns the exit code: 0 done, 2 for a malformed line or an
// unknown command (with a message naming the line), 1 when the run could not start, 3 when an
// invariant did not hold (with --check; reported on standard error).
int RunSim(const SimOptions& options);

namespace sim {
class SimSession;
// Runs the scenario's lines on a started session; the exit code as RunSim gives it. A broken
// invariant is reported on standard error.
int RunScenario(std::istream& in, SimSession& session);
}  // namespace sim

}  // namespace tessaly_app
