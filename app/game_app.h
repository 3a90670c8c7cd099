// The program-level wiring of the game: the engine, the store in the data folder, the local
// services that exist, the scenes, and the loaded "GameScene". The desktop game and the
// simulator both build the game through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/backend.h"
#include "platform/engine.h"

namespace engine {
class LocalSystemServices;
class Speech;
}  // namespace engine

namespace tessaly_app {

struct GameAppOptions {
    // The folder of the store ("prefs.sqlite3"); empty keeps the store in memory.
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    // The simulator and tests: addresses and clipboard texts are recorded, nothing is launched.
    bool recordSystem = false;
    // Where the pictures the player shares are written; empty: "Pictures" in the data folder, and
    // none at all without a data folder (a run that keeps nothing on disk). The desktop game on
    // the player's own data folder names the player's pictures folder here.
    std::filesystem::path picturesDir{};
    // The speech service of spoken moves (the desktop's speech-dispatcher; a stand-in in
    // tests); none: the game speaks nothing. Not owned; it outlives the GameApp.
    engine::Speech* speech = nullptr;
};

// Called for every analytics event the game logs: event name, parameter name, value.
using AnalyticsListener =
    std::function<void(std::string_view name, std::string_view parameter, double value)>;

class GameApp {
  public:
    // Builds the engine on backend with the store and the services; loads no scene yet.
    GameApp(engine::Backend& backend, GameAppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Loads "GameScene" now (Awake and Start of all its objects); false when it cannot be
    // loaded.
    bool LoadGame();

    engine::Engine& engine() { return *engine_; }
    // The local device services (for the simulator's reports of opened addresses).
    engine::LocalSystemServices& system();
    const GameAppOptions& options() const { return options_; }

    // Hears every analytics event from now on (the simulator prints them). Has no effect while
    // the program has no analytics service.
    void SetAnalyticsListener(AnalyticsListener listener);
    // Whether the rewarded-ad stand-in fills the loads that complete from now on; false when the
    // program has no ad service to tell.
    bool SetAdFill(bool fill);

  private:
    struct Services;
    GameAppOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Services> services_;
};

}  // namespace tessaly_app
