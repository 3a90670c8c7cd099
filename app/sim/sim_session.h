// One simulated game: the real game scene, headless, on the virtual clock at 60 frames per
// second, driven by real pointer input. Scenario commands and bots act through it.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "app/game_app.h"
#include "app/sim/sim_registry.h"
#include "platform/headless_backend.h"
#include "platform/math.h"

namespace Velmora::Tessaly {
class ExtraManager;
class GameBoard;
class GeneratePieces;
class Tile;
}  // namespace Velmora::Tessaly

namespace tessaly_app::sim {

class SimSession {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // With out, every event (sounds, log lines, analytics, panels) and every printed object is
    // written to out as one JSON line and flushed at once; without, the session is silent.
    SimSession(engine::HeadlessBackend& backend, GameApp& app, std::ostream* out);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Loads the game scene and runs one frame; false when the scene cannot be loaded.
    bool Start();

    engine::Engine& engine() { return app_.engine(); }
    GameApp& app() { return app_; }

    // --- time
    // Runs one frame of 1/60 s, then reports panels that opened or closed.
    void Frame();
    void Frames(int n);
    // Runs the whole frames that make up seconds (rounded to the nearest frame).
    void Wait(double seconds);
    // Seconds of game time since the start, to the millisecond.
    double Now() const;

    // --- output
    // Writes {"t":..., <fields of obj>} (nothing when silent).
    void Emit(const Json& obj);

    // --- pointer input, in screen pixels
    // Press and release at the point in one frame.
    void Tap(engine::Vec2 at);
    // Press at from, move to `to` over `frames` frames, release there, one more frame.
    void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 6);

    // --- the scene
    Velmora::Tessaly::GameBoard& board();
    Velmora::Tessaly::GeneratePieces& generator();
    Velmora::Tessaly::ExtraManager& extra();
    // The piece on offer (a single piece or a two-cell holder), or null.
    engine::GameObject* Offer();
    // What `drag from` and `tap on` name: "offer", "offer1", "offer2", "bomb", "powerup"; null
    // when nothing is there. Throws SimError for another name.
    engine::GameObject* Grabbable(const std::string& what);
    // The object carrying the ControlId id, or null.
    engine::GameObject* Control(const std::string& id);
    static engine::Vec2 CentreOf(const engine::GameObject& obj);
    engine::Vec2 TileCentre(int row, int column);
    // A point off the board that no drop handler covers.
    engine::Vec2 OffBoard();
    // True while the game scene (board, generator, tools) is loaded.
    bool InGameScene() const;
    // True once the game-over panel is open.
    bool GameOverShown();
    // The state object of every registered field.
    Json State();

  private:
    void WatchPanels(bool report);

    engine::HeadlessBackend& backend_;
    GameApp& app_;
    std::ostream* out_;
    int logListener_ = -1;
    std::map<std::string, bool> panels_;
};

}  // namespace tessaly_app::sim
