// Input fuzzing: a byte string becomes what a player's finger (and a phone) can do to the game:
// presses, moves and releases anywhere, taps on any control, drags of the piece on offer, of
// placed pieces, of the bomb and of power-ups, waits of any length (so presses land during
// merges), restarts (also in the middle of a cascade) and the application going to the background
// and back. Every invariant is checked after every frame.
//
// Each operation takes one byte and its arguments the bytes after it; the input ends where the
// bytes do. The operations, by the first byte modulo 12:
//   0 press at P     1 move to P     2 release at P          (P: a point, below)
//   3 tap the control k of the controls on screen (by id)
//   4 wait: b < 128 waits b frames, otherwise (b - 127) quarter-seconds (up to half a minute)
//   5 drag from P to Q over 1 to 8 frames, and release
//   6 tap P (a press and a release in one frame)
//   7 the application goes to the background for a few frames and comes back
//   8 restart: the game-over panel's restart, or else the settings panel's (which ends the game
//     as it stands, in a cascade too), then wait 0 to 15 frames
//   9 deal this piece on offer (as the `offer` command does)   10 deal a power-up of a kind
//  11 set the highest merged level (which chooses the levels dealt)
// A point P is one byte k: below 40 it names a place of the game (the 25 tiles, the piece on
// offer and its two cells, the bomb, the power-up, the controls), otherwise k and the next byte
// are screen coordinates.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/sim_session.h"
#include "board/game_board.h"
#include "core/piece_value.h"
#include "core/powerup_type.h"
#include "core/sim_tags.h"
#include "fuzz_game.h"
#include "pieces/extra_manager.h"
#include "pieces/generate_pieces.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "scenes/piece_templates.h"

namespace {

namespace T = Velmora::Tessaly;
using tessaly_app::sim::SimSession;

// At most this many frames per input (three minutes of play), so that every input ends quickly.
constexpr int64_t kMaxFrames = 10800;

class Bytes {
  public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Every control on screen by id (then by place, for two of one id), so a byte names the same
// control whatever order the scene was built in.
std::vector<engine::GameObject*> Controls(SimSession& s) {
    std::vector<std::pair<std::string, engine::GameObject*>> found;
    s.engine().ForEachObject([&](engine::GameObject& obj) {
        if (auto* id = obj.GetComponent<T::ControlId>(); id && obj.activeInHierarchy())
            found.emplace_back(id->id, &obj);
    });
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::GameObject*> controls;
    for (auto& [id, obj] : found)
        controls.push_back(obj);
    return controls;
}

// True in the game scene (the interface may leave it for the main menu).
bool InGame() {
    return engine::Instance<T::GameBoard>() && engine::Instance<T::GeneratePieces>() &&
           engine::Instance<T::ExtraManager>();
}

engine::Vec2 Point(SimSession& s, Bytes& in) {
    uint8_t k = in.Next();
    if (k < 40 && !InGame()) {
        std::vector<engine::GameObject*> controls = Controls(s);
        return controls.empty() ? engine::Vec2{0, 0}
                                : SimSession::CentreOf(*controls[k % controls.size()]);
    }
    if (k < 25)
        return s.TileCentre(k / 5, k % 5);
    if (k < 40) {
        static const char* kPlaces[] = {"offer", "offer1", "offer2", "bomb", "powerup"};
        if (k < 30)
            if (engine::GameObject* obj = s.Grabbable(kPlaces[k - 25]))
                return SimSession::CentreOf(*obj);
        std::vector<engine::GameObject*> controls = Controls(s);
        if (!controls.empty())
            return SimSession::CentreOf(*controls[k % controls.size()]);
        return s.OffBoard();
    }
    float x = static_cast<float>(k - 40) / 215.0f * static_cast<float>(engine::ScreenWidth());
    float y = static_cast<float>(in.Next()) / 255.0f * static_cast<float>(engine::ScreenHeight());
    return {x, y};
}

bool TapShown(SimSession& s, const std::string& id) {
    engine::GameObject* control = s.Control(id);
    if (!control || !control->activeInHierarchy())
        return false;
    s.Tap(SimSession::CentreOf(*control));
    return true;
}

// The game-over panel's restart when it is open; otherwise the settings panel's, which ends the
// game in whatever state it is, a cascade included.
void Restart(SimSession& s) {
    if (TapShown(s, "restart"))
        return;
    if (TapShown(s, "options"))
        TapShown(s, "settings-restart");
}

void Step(SimSession& s, Bytes& in) {
    engine::EventSystem& input = s.engine().input();
    switch (in.Next() % 12) {
        case 0:
            input.Press(Point(s, in));
            s.Frame();
            return;
        case 1:
            input.Move(Point(s, in));
            s.Frame();
            return;
        case 2:
            input.Release(Point(s, in));
            s.Frame();
            return;
        case 3: {
            std::vector<engine::GameObject*> controls = Controls(s);
            uint8_t k = in.Next();
            if (!controls.empty())
                s.Tap(SimSession::CentreOf(*controls[k % controls.size()]));
            return;
        }
        case 4: {
            uint8_t b = in.Next();
            s.Frames(b < 128 ? b : (b - 127) * 15);
            return;
        }
        case 5: {
            engine::Vec2 from = Point(s, in);
            engine::Vec2 to = Point(s, in);
            s.Drag(from, to, 1 + in.Next() % 8);
            return;
        }
        case 6:
            s.Tap(Point(s, in));
            return;
        case 7:
            s.engine().SetApplicationPaused(true);
            s.Frames(in.Next() % 4);
            s.engine().SetApplicationPaused(false);
            s.Frame();
            return;
        case 8:
            Restart(s);
            s.Frames(in.Next() % 16);
            return;
        case 9: {
            // As the generator deals: never during a drag nor while a tile merges.
            uint8_t b = in.Next();
            if (input.pointerHeld() || !InGame() || s.board().AreTilesMerging())
                return;
            int first = b % 7, second = (b / 7) % 7;
            s.extra().KillOneBox();
            if (b >= 128 && first < second)
                s.generator().DealTwoPiece(T::FromIndex(first), T::FromIndex(second));
            else
                s.generator().DealSinglePiece(T::FromIndex(first));
            s.Frame();
            return;
        }
        case 10: {
            uint8_t kind = in.Next();
            if (!InGame())
                return;
            static const T::PowerupType kKinds[] = {
                T::PowerupType::Bomb, T::PowerupType::ClearColumn, T::PowerupType::ClearRow,
                T::PowerupType::ClearRowAndColumn};
            T::GeneratePieces& generator = s.generator();
            engine::Prefab usual = generator.powerupPrefab;
            generator.powerupPrefab = T::PowerupTemplate(kKinds[kind % 4]);
            generator.GeneratePowerup();
            generator.powerupPrefab = usual;
            s.Frame();
            return;
        }
        case 11: {
            uint8_t level = in.Next();
            if (InGame())
                s.board().highestMergeLevelAchieved = 1 + level % 7;
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessaly_fuzz::FuzzGame::Get().Run(kMaxFrames, [&](SimSession& s) {
        Bytes in(data, size);
        while (!in.Empty())
            Step(s, in);
    });
    return 0;
}
