/*
 * Drives the real game without a display, frame by frame, for scenarios and bots. Taps, drags and
 * waits go through Frame, which steps the engine, reports panels that opened or closed and then,
 * if checks are on, tests the invariants. Events leave as JSON lines through Emit, and only when
 * the session has an output. The invariants compare with baselines, which are taken anew whenever
 * the game changes other than by play, such as a scene load, a set-up or an undo. Commands find
 * the pieces, controls and screen points they act on through the look-ups at the end.
 */
#include "app/sim/sim_session.h"

#include <cmath>

#include "board/game_board.h"
#include "core/sim_tags.h"
#include "flow/game_keeper.h"
#include "flow/game_over.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "pieces/two_piece.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/rect_transform.h"

namespace tessaly_app::sim {

namespace T = Velmora::Tessaly;

// The base class is initialized before the members, so the message is built while invariant_ and
// detail_ still hold their text; the moves come after.
InvariantViolation::InvariantViolation(std::string invariant_, int64_t frame_, double t_,
                                       std::string detail_, Json state_)
    : std::runtime_error("invariant \"" + invariant_ + "\" broken at frame " +
                         std::to_string(frame_) + ": " + detail_),
      invariant(std::move(invariant_)),
      frame(frame_),
      t(t_),
      detail(std::move(detail_)),
      state(std::move(state_)) {}

void ReportViolation(const InvariantViolation& v, const std::string& context, std::ostream& err) {
    err << "tessaly sim: invariant \"" << v.invariant << "\" broken"
        << (context.empty() ? "" : " " + context) << " at frame " << v.frame << " (t " << v.t
        << " s): " << v.detail << "\n"
        << "tessaly sim: state at that frame: " << Printable(v.state) << std::endl;
}

SimSession::SimSession(engine::HeadlessBackend& backend, GameApp& app, std::ostream* out)
    : backend_(backend), app_(app), out_(out) {
    // A session may play thousands of games; it hears each sound as it plays and keeps none.
    backend_.recordedAudio().keepHistory = false;
    // Without an output Emit drops what it is given, so no listener is attached.
    if (!out_)
        return;
    backend_.recordedAudio().onPlay = [this](const engine::PlayedSound& s) {
        Emit(Json{{"event", "sound"}, {"name", s.clip}});
    };
    logListener_ = engine::Log::AddListener(
        [this](engine::LogLevel level, std::string_view text) { EmitLog(level, text); });
    app_.SetAnalyticsListener([this](std::string_view name, std::string_view param, double v) {
        Emit(Json{{"event", "analytics"},
                  {"name", std::string(name)},
                  {"param", std::string(param)},
                  {"value", v}});
    });
}

// The callbacks hold this session's address, so they are detached here: the backend and the
// application can outlive the session.
SimSession::~SimSession() {
    if (logListener_ >= 0)
        engine::Log::RemoveListener(logListener_);
    backend_.recordedAudio().onPlay = nullptr;
    backend_.recordedAudio().keepHistory = true;
    app_.SetAnalyticsListener(nullptr);
}

bool SimSession::Start() {
    if (!app_.LoadGame())
        return false;
    // Records which panels are open without reporting them, so that the first frame prints only
    // changes.
    WatchPanels(false);
    // Taken before the first frame, so that this frame is already checked against the new game;
    // otherwise CheckInvariants would see an unknown generator and only take baselines.
    Rebase(Baseline::SceneLoaded);
    Frame();
    return true;
}

void SimSession::Frame() {
    // Tested before counting: a limit of 100 lets 100 frames run and the 101st call throws. A
    // limit of 0 means none.
    if (frameLimit_ > 0 && framesRun_ >= frameLimit_)
        throw FrameLimitReached("the session has run its " + std::to_string(frameLimit_) +
                                " frames");
    ++framesRun_;
    engine().Frame(kFrame);
    if (out_)
        WatchPanels(true);
    // Comes after the panel events, so those of a failing frame are printed before the exception
    // leaves. Inside a set-up scope pieces move without being played, so checks wait until it
    // ends.
    if (checking() && setUpDepth_ == 0)
        CheckInvariants();
}

void SimSession::EnableChecks() {
    // A second call would add each checker again.
    if (checking())
        return;
    for (const InvariantEntry& entry : Invariants())
        invariants_.push_back({entry.name, entry.make()});
    // Checks may be enabled before Start, when no scene exists yet; Start then takes the baselines
    // again.
    Rebase(Baseline::SceneLoaded);
}

SimSession::SetUpScope::~SetUpScope() {
    // Scopes may nest, and only the end of the outermost one takes new baselines: a depth going
    // from 2 to 1 does nothing, from 1 to 0 rebases.
    if (--session_.setUpDepth_ == 0)
        session_.Rebase(Baseline::SetUp);
}

// Notes the generator and its reset and undo counts along with the checkers' baselines, so that
// the next CheckInvariants does not take the same change for a new one.
void SimSession::Rebase(Baseline why) {
    watchedGenerator_ = engine::Instance<T::GeneratePieces>();
    watchedResets_ = watchedGenerator_ ? watchedGenerator_->resets : 0;
    const T::GameKeeper* keeper = engine::Instance<T::GameKeeper>();
    watchedUndos_ = keeper ? keeper->undos() : 0;
    for (Checked& c : invariants_)
        c.invariant->Rebase(*this, why);
}

void SimSession::CheckInvariants() {
    T::GeneratePieces* generator = engine::Instance<T::GeneratePieces>();
    // A scene load replaced the game or left it (the watched generator is gone: the handle had
    // an object and reads absent now) at the end of the frame.
    bool gone = watchedGenerator_.lifeToken() && !watchedGenerator_;
    // Both tests are needed: when the game is left for the menu both pointers are null and only
    // the lost handle shows it, while a first game has no lost handle but a new pointer. The frame
    // itself is not checked.
    if (gone || generator != watchedGenerator_.get()) {
        Rebase(Baseline::SceneLoaded);
        return;
    }
    // An undo put an earlier state of the game back, as a set-up does: counts may fall.
    if (T::GameKeeper* keeper = engine::Instance<T::GameKeeper>();
        keeper && keeper->undos() != watchedUndos_) {
        watchedUndos_ = keeper->undos();
        Rebase(Baseline::SetUp);
        return;
    }
    FrameFacts facts;
    if (generator) {
        // A restart in place keeps the same generator, so only its reset count shows it. The
        // checkers are told and still run, rather than being rebased.
        facts.restarted = generator->resets != watchedResets_;
        watchedResets_ = generator->resets;
    }
    for (Checked& c : invariants_) {
        std::string problem = c.invariant->Check(*this, facts);
        if (problem.empty())
            continue;
        // The state is read before throwing, while the game is still as the failing frame left it.
        // The first broken invariant ends the pass.
        Json state = engine::Instance<T::GameBoard>() ? State() : Json(nullptr);
        throw InvariantViolation(c.name, engine().time().frameCount, Now(), std::move(problem),
                                 std::move(state));
    }
}

void SimSession::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

void SimSession::Wait(double seconds) {
    // Rounds to the nearest frame at 60 a second: 0.5 s gives 30 frames, 0.01 s gives 1 and 0.005
    // s gives none.
    Frames(static_cast<int>(std::lround(seconds * 60.0)));
}

double SimSession::Now() const {
    return std::round(app_.engine().time().time * 1000.0) / 1000.0;
}

void SimSession::EmitLog(engine::LogLevel level, std::string_view text) {
    Emit(Json{{"event", "log"},
              {"level", level == engine::LogLevel::Error ? "error" : "info"},
              {"text", std::string(text)}});
}

void SimSession::Emit(const Json& obj) {
    if (!out_)
        return;
    // The JSON type keeps insertion order, so the time, rounded to milliseconds, is printed first.
    Json line = Json{{"t", Now()}};
    for (auto it = obj.begin(); it != obj.end(); ++it)
        line[it.key()] = it.value();
    // One line per object, flushed at once, so another program can drive us line by line.
    *out_ << Printable(line) << std::endl;
}

void SimSession::WatchPanels(bool report) {
    std::map<std::string, bool> now;
    engine().ForEachObject([&](engine::GameObject& obj) {
        if (auto* panel = obj.GetComponent<T::PanelId>())
            now[panel->id] = obj.activeInHierarchy();
    });
    if (report) {
        for (const auto& [id, open] : now) {
            auto it = panels_.find(id);
            // A panel not seen before counts as closed, so a new one is reported only if it is
            // already showing.
            bool was = it != panels_.end() && it->second;
            if (open != was)
                Emit(Json{{"event", "panel"}, {"name", id}, {"open", open}});
        }
        // A panel that went with its scene (or was removed) while open has closed too.
        for (const auto& [id, was] : panels_)
            if (was && !now.count(id))
                Emit(Json{{"event", "panel"}, {"name", id}, {"open", false}});
    }
    panels_ = std::move(now);
}

void SimSession::Tap(engine::Vec2 at) {
    engine().input().Press(at);
    engine().input().Release(at);
    Frame();
}

// Runs frames + 2 frames: one for the press, one for each move and one for the release. With 4,
// the moves land at 1/4, 2/4, 3/4 and the full way; with 0 the pointer is released at the target
// without moving.
void SimSession::Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    engine().input().Press(from);
    Frame();
    for (int i = 1; i <= frames; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(frames);
        engine().input().Move(from + (to - from) * f);
        Frame();
    }
    engine().input().Release(to);
    Frame();
}

namespace {
// Turns a missing scene into a SimError, so a command used in the menu ends the run with a message
// instead of following a null pointer.
template <class C>
C& InScene() {
    C* instance = engine::Instance<C>();
    if (!instance)
        throw SimError("the game scene is not loaded");
    return *instance;
}
}  // namespace

T::GameBoard& SimSession::board() {
    return InScene<T::GameBoard>();
}

T::GeneratePieces& SimSession::generator() {
    return InScene<T::GeneratePieces>();
}

T::ExtraManager& SimSession::extra() {
    return InScene<T::ExtraManager>();
}

engine::GameObject* SimSession::Offer() {
    auto* gen = engine::Instance<T::GeneratePieces>();  // null outside the game scene
    return gen && gen->startingTile ? gen->startingTile->GetChild(2) : nullptr;
}

// A known name with nothing to grab gives null; an unknown name throws. For a double piece "offer"
// means the same as "offer1", while a single piece answers to "offer" alone.
engine::GameObject* SimSession::Grabbable(const std::string& what) {
    if (what == "offer" || what == "offer1" || what == "offer2") {
        engine::GameObject* offer = Offer();
        if (!offer)
            return nullptr;
        T::TwoPiece* two = offer->GetComponent<T::TwoPiece>();
        if (!two)
            return what == "offer" ? offer : nullptr;
        return what == "offer2" ? two->piece2.get() : two->piece1.get();
    }
    if (what == "bomb")
        return extra().holder ? extra().holder->GetChild(0) : nullptr;
    if (what == "powerup")
        return generator().powerupTile ? generator().powerupTile->GetChild(0) : nullptr;
    throw SimError(Quoted(what) + " is not offer, offer1, offer2, bomb or powerup");
}

engine::GameObject* SimSession::Control(const std::string& id) {
    // Several controls may share a name (a panel in each scene, a copy being closed); the one
    // on screen is the one a player would tap.
    auto found = ControlIndex().find(id);
    if (found == controls_.end())
        return nullptr;
    engine::GameObject* any = nullptr;
    for (const engine::Ref<engine::GameObject>& ref : found->second) {
        engine::GameObject* obj = ref.get();
        // The index holds handles, not owners, so an object may have gone since it was built.
        if (!obj)
            continue;
        if (!any)
            any = obj;
        if (obj->activeInHierarchy() && !obj->markedForDestroy())
            return obj;
    }
    // With none on screen, the first one still alive is returned, so callers can tell a hidden
    // control from an unknown one.
    return any;
}

const SimSession::Controls& SimSession::ControlIndex() {
    // The walk over the whole tree is repeated only after the tree's version has changed. Whether
    // a control is showing is not stored; Control asks the object each time.
    if (controlsVersion_ == engine().treeVersion())
        return controls_;
    controls_.clear();
    engine().ForEachObject([&](engine::GameObject& obj) {
        if (auto* control = obj.GetComponent<T::ControlId>())
            controls_[control->id].emplace_back(&obj);
    });
    controlsVersion_ = engine().treeVersion();
    return controls_;
}

engine::Vec2 SimSession::CentreOf(const engine::GameObject& obj) {
    auto corners = obj.transform().GetWorldCorners();
    // Corners 0 and 2 are opposite, so their mean is the centre: (10, 20) and (30, 60) give (20,
    // 40).
    return (corners[0] + corners[2]) * 0.5f;
}

engine::Vec2 SimSession::TileCentre(int row, int column) {
    return CentreOf(board().GetTileAt(row, column)->gameObject());
}

engine::Vec2 SimSession::OffBoard() {
    auto corners = board().gameObject().transform().GetWorldCorners();
    // Halfway between x = 0 and the board's corner 0, at the mean height of corners 0 and 1: (100,
    // 200) and (100, 800) give (50, 500).
    return {corners[0].x / 2, (corners[0].y + corners[1].y) / 2};
}

bool SimSession::GameOverShown() {
    T::GameOver* over = engine::Instance<T::GameOver>();
    return over && over->GameOverUI && over->GameOverUI->activeInHierarchy();
}

bool SimSession::InGameScene() const {
    return engine::Instance<T::GameBoard>() && engine::Instance<T::GeneratePieces>() &&
           engine::Instance<T::ExtraManager>();
}

Json SimSession::State() {
    Json state = Json::object();
    bool game = InGameScene();
    for (const StateField& field : StateFields())
        state[field.name] = game || !field.needsGameScene ? field.read(*this) : Json(nullptr);
    return state;
}

}  // namespace tessaly_app::sim
