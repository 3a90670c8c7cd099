// One simulated game: the real game scene, headless, on the virtual clock at 60 frames per
// second, driven by real pointer input. Scenario commands and bots act through it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim/sim_registry.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/math.h"

namespace Velmora::Tessaly {
class ExtraManager;
class GameBoard;
class GeneratePieces;
class Tile;
}  // namespace Velmora::Tessaly

namespace tessaly_app::sim {

// An invariant that did not hold after a frame: stops the run.
class InvariantViolation : public std::runtime_error {
  public:
    InvariantViolation(std::string invariant, int64_t frame, double t, std::string detail,
                       Json state);
    std::string invariant;
    int64_t frame;
    double t;
    std::string detail;
    Json state;  // the state object at that frame (null outside the game scene)
};

// Writes the violation to err in two lines: the invariant, where (context, e.g. "in game 3 (seed
// 3)"; may be empty), the frame, the time and what is wrong; then the state at that frame.
void ReportViolation(const InvariantViolation& violation, const std::string& context,
                     std::ostream& err);

// The frame limit of SetFrameLimit was reached.
class FrameLimitReached : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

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
    // Frames run by this session.
    int64_t framesRun() const { return framesRun_; }
    // Frame throws FrameLimitReached once this many frames have run (0: no limit).
    void SetFrameLimit(int64_t frames) { frameLimit_ = frames; }

    // --- checks (--check)
    // From now on every registered invariant is checked after every frame; Frame throws
    // InvariantViolation for the first one that does not hold.
    void EnableChecks();
    bool checking() const { return !invariants_.empty(); }
    // While one lives, frames are not checked; when the outermost ends, the invariants take new
    // baselines. For commands that set pieces out without playing.
    class SetUpScope {
      public:
        explicit SetUpScope(SimSession& session) : session_(session) { ++session_.setUpDepth_; }
        ~SetUpScope();
        SetUpScope(const SetUpScope&) = delete;
        SetUpScope& operator=(const SetUpScope&) = delete;

      private:
        SimSession& session_;
    };

    // --- output
    // Writes {"t":..., <fields of obj>} (nothing when silent).
    void Emit(const Json& obj);
    // Writes a debug line as a log event, as the session does for every line it hears.
    void EmitLog(engine::LogLevel level, std::string_view text);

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
    struct Checked {
        std::string name;
        std::unique_ptr<Invariant> invariant;
    };
    using Controls =
        std::map<std::string, std::vector<engine::Ref<engine::GameObject>>, std::less<>>;
    // The objects carrying each ControlId id, in tree order; made again once the tree changed.
    const Controls& ControlIndex();
    void WatchPanels(bool report);
    void Rebase(Baseline why);
    void CheckInvariants();

    engine::HeadlessBackend& backend_;
    GameApp& app_;
    std::ostream* out_;
    int logListener_ = -1;
    std::map<std::string, bool> panels_;
    Controls controls_;
    uint64_t controlsVersion_ = 0;
    int64_t framesRun_ = 0;
    int64_t frameLimit_ = 0;
    std::vector<Checked> invariants_;
    int setUpDepth_ = 0;
    // The generator of the game being checked and its count of restarts: a new generator is a
    // new scene, a new count a new game in place.
    engine::Ref<Velmora::Tessaly::GeneratePieces> watchedGenerator_;
    int watchedResets_ = 0;
    int watchedUndos_ = 0;
};

}  // namespace tessaly_app::sim
