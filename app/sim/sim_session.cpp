#include "app/sim/sim_session.h"

#include <cmath>

#include "board/game_board.h"
#include "core/sim_tags.h"
#include "flow/game_over.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "pieces/two_piece.h"
#include "platform/log.h"
#include "platform/rect_transform.h"

namespace tessaly_app::sim {

namespace T = Velmora::Tessaly;

SimSession::SimSession(engine::HeadlessBackend& backend, GameApp& app, std::ostream* out)
    : backend_(backend), app_(app), out_(out) {
    if (!out_)
        return;
    backend_.recordedAudio().onPlay = [this](const engine::PlayedSound& s) {
        Emit(Json{{"event", "sound"}, {"name", s.clip}});
    };
    logListener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
        Emit(Json{{"event", "log"},
                  {"level", level == engine::LogLevel::Error ? "error" : "info"},
                  {"text", std::string(text)}});
    });
    app_.SetAnalyticsListener([this](std::string_view name, std::string_view param, double v) {
        Emit(Json{{"event", "analytics"},
                  {"name", std::string(name)},
                  {"param", std::string(param)},
                  {"value", v}});
    });
}

SimSession::~SimSession() {
    if (logListener_ >= 0)
        engine::Log::RemoveListener(logListener_);
    backend_.recordedAudio().onPlay = nullptr;
    app_.SetAnalyticsListener(nullptr);
}

bool SimSession::Start() {
    if (!app_.LoadGame())
        return false;
    WatchPanels(false);
    Frame();
    return true;
}

void SimSession::Frame() {
    engine().Frame(kFrame);
    if (out_)
        WatchPanels(true);
}

void SimSession::Frames(int n) {
    for (int i = 0; i < n; ++i)
        Frame();
}

void SimSession::Wait(double seconds) {
    Frames(static_cast<int>(std::lround(seconds * 60.0)));
}

double SimSession::Now() const {
    return std::round(app_.engine().time().time * 1000.0) / 1000.0;
}

void SimSession::Emit(const Json& obj) {
    if (!out_)
        return;
    Json line = Json{{"t", Now()}};
    for (auto it = obj.begin(); it != obj.end(); ++it)
        line[it.key()] = it.value();
    // One line per object, flushed at once, so another program can drive us line by line.
    *out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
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
template <class C>
C& InScene(const engine::Ref<C>& instance) {
    if (!instance)
        throw SimError("the game scene is not loaded");
    return *instance;
}
}  // namespace

T::GameBoard& SimSession::board() {
    return InScene(T::GameBoard::instance);
}

T::GeneratePieces& SimSession::generator() {
    return InScene(T::GeneratePieces::instance);
}

T::ExtraManager& SimSession::extra() {
    return InScene(T::ExtraManager::instance);
}

engine::GameObject* SimSession::Offer() {
    auto* gen = T::GeneratePieces::instance.get();  // null outside the game scene
    return gen && gen->startingTile ? gen->startingTile->GetChild(2) : nullptr;
}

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
    throw SimError("\"" + what + "\" is not offer, offer1, offer2, bomb or powerup");
}

engine::GameObject* SimSession::Control(const std::string& id) {
    // Several controls may share a name (a panel in each scene, a copy being closed); the one
    // on screen is the one a player would tap.
    engine::GameObject* shown = nullptr;
    engine::GameObject* any = nullptr;
    engine().ForEachObject([&](engine::GameObject& obj) {
        auto* control = obj.GetComponent<T::ControlId>();
        if (!control || control->id != id)
            return;
        if (!any)
            any = &obj;
        if (!shown && obj.activeInHierarchy() && !obj.markedForDestroy())
            shown = &obj;
    });
    return shown ? shown : any;
}

engine::Vec2 SimSession::CentreOf(const engine::GameObject& obj) {
    auto corners = obj.transform().GetWorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

engine::Vec2 SimSession::TileCentre(int row, int column) {
    return CentreOf(board().GetTileAt(row, column)->gameObject());
}

engine::Vec2 SimSession::OffBoard() {
    auto corners = board().gameObject().transform().GetWorldCorners();
    return {corners[0].x / 2, (corners[0].y + corners[1].y) / 2};
}

bool SimSession::GameOverShown() {
    T::GameOver* over = T::GameOver::instance.get();
    return over && over->GameOverUI && over->GameOverUI->activeInHierarchy();
}

bool SimSession::InGameScene() const {
    return T::GameBoard::instance && T::GeneratePieces::instance && T::ExtraManager::instance;
}

Json SimSession::State() {
    Json state = Json::object();
    bool game = InGameScene();
    for (const StateField& field : StateFields())
        state[field.name] = game || !field.needsGameScene ? field.read(*this) : Json(nullptr);
    return state;
}

}  // namespace tessaly_app::sim
