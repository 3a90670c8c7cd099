// The invariants of --check: what must hold after every frame of any game, whatever the input.
#include <algorithm>
#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "board/game_board.h"
#include "core/game_session.h"
#include "core/game_stats.h"
#include "flow/game_keeper.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "pieces/powerup.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/sim/ad_card.h"
#include "platform/sim/review_card.h"

namespace tessaly_app::sim {

namespace {

namespace T = Velmora::Tessaly;

// "Canvas/BackgroundPanel/GameBoardPanel/TileRow2Column3/GamePiece": enough to find an object.
std::string PathOf(const engine::GameObject* obj) {
    std::string path;
    for (; obj; obj = obj->parent())
        path = path.empty() ? obj->name : obj->name + "/" + path;
    return path;
}

std::string TileName(const T::Tile& tile) {
    return "(" + std::to_string(tile.row) + ", " + std::to_string(tile.column) + ")";
}

// The component of exactly the final class C on obj, or null. The check looks at every object in
// every frame; telling a type by its identity, rather than by a cast that walks the class
// hierarchy, keeps that cheap (the program is one image, so each class has one type_info).
template <class C>
const C* Exactly(const engine::GameObject& obj) {
    static_assert(std::is_final_v<C>);
    for (const auto& component : obj.components()) {
        const auto& held = *component;
        if (&typeid(held) == &typeid(C))
            return static_cast<const C*>(&held);
    }
    return nullptr;
}

// The board of a game scene that runs, or null (another scene, or a board that refused to run).
T::GameBoard* Board() {
    T::GameBoard* board = engine::Instance<T::GameBoard>();
    return board && board->ready() ? board : nullptr;
}

// The piece on offer: the starting tile's child at index 2.
bool IsOffer(const engine::GameObject& obj) {
    T::GeneratePieces* generator = engine::Instance<T::GeneratePieces>();
    return generator && generator->startingTile && obj.parent() == generator->startingTile.get() &&
           obj.GetSiblingIndex() == 2;
}

// Every tile holds at most one piece, and every piece lies in exactly one place: on its tile, on
// offer (alone or as a cell of the pair on offer), or sliding onto a merging tile while the tile
// it came from still holds it. Power-ups wait in the power-up tile or the bomb holder.
class PiecesInPlace final : public Invariant {
  public:
    void Rebase(SimSession&, Baseline) override {}

    std::string Check(SimSession& s, const FrameFacts&) override {
        T::GameBoard* board = Board();
        if (!board)
            return "";
        std::map<const T::GamePiece*, const T::Tile*> heldBy;
        for (int r = 0; r < T::NUM_OF_TILES_PER_LINE; ++r)
            for (int c = 0; c < T::NUM_OF_TILES_PER_LINE; ++c) {
                const T::Tile& tile = *board->GetTileAt(r, c);
                const T::GamePiece* piece = tile.gamePiece.get();
                if (!piece)
                    continue;
                if (auto [it, fresh] = heldBy.emplace(piece, &tile); !fresh)
                    return "tiles " + TileName(*it->second) + " and " + TileName(tile) +
                           " hold the same piece";
                const engine::GameObject* parent = piece->gameObject().parent();
                const T::Tile* under = parent ? Exactly<T::Tile>(*parent) : nullptr;
                if (under != &tile && !(under && under->isMerging))
                    return "tile " + TileName(tile) + " holds a piece that lies at " +
                           PathOf(&piece->gameObject());
            }
        std::string problem = OfferCount();
        Walk(s.engine(), [&](const engine::GameObject& obj) {
            if (problem.empty())
                problem = Place(obj, heldBy);
        });
        return problem;
    }

  private:
    template <class Visit>
    static void Walk(engine::Engine& e, const Visit& visit) {
        e.ForEachObject([&](engine::GameObject& obj) {
            if (!obj.markedForDestroy())
                visit(obj);
        });
    }

    static std::string Place(const engine::GameObject& obj,
                             const std::map<const T::GamePiece*, const T::Tile*>& heldBy) {
        const engine::GameObject* parent = obj.parent();
        if (const auto* piece = Exactly<T::GamePiece>(obj)) {
            if (const T::Tile* tile = parent ? Exactly<T::Tile>(*parent) : nullptr) {
                if (tile->gamePiece.get() == piece)
                    return "";
                auto from = heldBy.find(piece);
                if (tile->isMerging && from != heldBy.end() && from->second != tile)
                    return "";  // sliding onto the merging tile
                return "tile " + TileName(*tile) + " holds a second piece, " + PathOf(&obj) +
                       (tile->isMerging ? "" : ", and is not merging");
            }
            if (IsOffer(obj))
                return "";
            if (const auto* holder = parent ? Exactly<T::TwoPiece>(*parent) : nullptr) {
                bool cell = holder->piece1.get() == &obj || holder->piece2.get() == &obj;
                if (cell && IsOffer(*parent))
                    return "";
                return "a cell lies in a two-cell piece that is " +
                       std::string(cell ? "not on offer" : "not its holder") + ": " + PathOf(&obj);
            }
            return "a piece lies on no tile, not on offer and in no merge: " + PathOf(&obj);
        }
        if (Exactly<T::TwoPiece>(obj) && !IsOffer(obj))
            return "a two-cell piece lies off the offer: " + PathOf(&obj);
        if (Exactly<T::Powerup>(obj)) {
            const T::GeneratePieces* generator = engine::Instance<T::GeneratePieces>();
            const T::ExtraManager* tools = engine::Instance<T::ExtraManager>();
            bool waiting = parent && ((generator && parent == generator->powerupTile.get()) ||
                                      (tools && parent == tools->holder.get()));
            if (!waiting)
                return "a power-up lies outside the power-up tile and the bomb holder: " +
                       PathOf(&obj);
        }
        return "";
    }

    static std::string OfferCount() {
        T::GeneratePieces* generator = engine::Instance<T::GeneratePieces>();
        if (!generator || !generator->startingTile)
            return "";
        int extra = generator->startingTile->childCount() - 3;
        if (extra > 0)
            return std::to_string(extra + 1) + " pieces are on offer at once";
        return "";
    }
};

// A count that never falls within a game: the score (a restart or a new scene begins a new
// one), and totalPieces, the count of dealt cells (only a restart resets it). Read(), Name: what
// is counted and how the report names it.
template <int (*Read)(), const char* Name>
class NeverFallsWithinAGame final : public Invariant {
  public:
    void Rebase(SimSession&, Baseline) override { last_ = Read(); }
    std::string Check(SimSession&, const FrameFacts& frame) override {
        const int now = Read();
        const int before = std::exchange(last_, now);
        if (frame.restarted || now >= before)
            return "";
        return std::string(Name) + " fell from " + std::to_string(before) + " to " +
               std::to_string(now) + " with no restart";
    }

  private:
    int last_ = 0;
};

int PlayerScore() {
    const T::GameSession* session = engine::Instance<T::GameSession>();
    return session ? session->stats.playerScore : 0;
}
int DealtCells() {
    return T::GeneratePieces::totalPieces();
}
constexpr char kScoreName[] = "the score";
constexpr char kDealtName[] = "totalPieces";
using ScoreNeverFalls = NeverFallsWithinAGame<PlayerScore, kScoreName>;
using DealtCountNeverFalls = NeverFallsWithinAGame<DealtCells, kDealtName>;

// Nothing of a game outlives it: once the frame of a restart has ended, the scene holds exactly
// the objects it held when it was loaded. What comes and goes on its own is left out: the piece
// on offer (dealt again in the next fixed step), effects on their timers, what waits in the
// power-up area (a power-up is the player's beyond one game), and the cards the outside services
// put over the game (a video, the store's review), which leave when the player closes them.
class NothingOutlivesItsGame final : public Invariant {
  public:
    void Rebase(SimSession& s, Baseline why) override {
        if (why != Baseline::SceneLoaded)
            return;
        start_ = Settled(s.engine());
        // A resumed game's pieces are that game's, not the scene's: a restart clears them.
        const T::GameKeeper* keeper = engine::Instance<T::GameKeeper>();
        if (keeper && keeper->resumed())
            std::erase_if(start_, [](const auto& entry) {
                return entry.first.find("/GameBoardPanel/TileRow") != std::string::npos &&
                       entry.first.ends_with("/GamePiece");
            });
    }

    std::string Check(SimSession& s, const FrameFacts& frame) override {
        if (!frame.restarted || !Board())
            return "";
        std::map<std::string, int> now = Settled(s.engine());
        if (now == start_)
            return "";
        std::string extra, missing;
        int count = 0, startCount = 0;
        for (const auto& [path, n] : now) {
            count += n;
            auto it = start_.find(path);
            int before = it == start_.end() ? 0 : it->second;
            if (n > before)
                extra += (extra.empty() ? "" : ", ") + path +
                         (n - before > 1 ? " x" + std::to_string(n - before) : "");
        }
        for (const auto& [path, n] : start_) {
            startCount += n;
            auto it = now.find(path);
            int after = it == now.end() ? 0 : it->second;
            if (n > after)
                missing += (missing.empty() ? "" : ", ") + path;
        }
        return "after the restart the scene holds " + std::to_string(count) + " objects, " +
               std::to_string(startCount) + " at its start" +
               (extra.empty() ? "" : "; left over: " + extra) +
               (missing.empty() ? "" : "; gone: " + missing);
    }

  private:
    static std::map<std::string, int> Settled(engine::Engine& e) {
        const T::GeneratePieces* generator = engine::Instance<T::GeneratePieces>();
        const engine::GameObject* starting = generator ? generator->startingTile.get() : nullptr;
        const engine::GameObject* powerupTile = generator ? generator->powerupTile.get() : nullptr;
        const engine::GameObject* powerupArea = powerupTile ? powerupTile->parent() : nullptr;
        std::map<std::string, int> paths;
        auto walk = [&](auto& self, const engine::GameObject& obj) -> void {
            if (obj.markedForDestroy() || e.DestroyScheduled(obj))
                return;
            const engine::GameObject* parent = obj.parent();
            if (parent && parent == starting && obj.GetSiblingIndex() >= 2)
                return;  // on offer
            if (parent && (parent == powerupTile || (parent == powerupArea && &obj != powerupTile)))
                return;  // a waiting power-up, or the glow that announced it
            if (!parent && (Exactly<engine::AdCard>(obj) || Exactly<engine::ReviewCard>(obj)))
                return;  // a service's card
            ++paths[PathOf(&obj)];
            for (const auto& child : obj.children())
                self(self, *child);
        };
        for (const engine::GameObject* root : e.Roots())
            walk(walk, *root);
        return paths;
    }

    std::map<std::string, int> start_;
};

// Each pass of the cascade starts one DoubleCheck and only that one starts the next pass, so at
// most one waits at any time.
class OneDoubleCheck final : public Invariant {
  public:
    void Rebase(SimSession&, Baseline) override {}
    std::string Check(SimSession&, const FrameFacts&) override {
        T::GameBoard* board = Board();
        int running = board ? board->DoubleChecksRunning() : 0;
        if (running <= 1)
            return "";
        return std::to_string(running) + " DoubleCheck routines wait";
    }
};

// The tools agree with their counts: the bomb stock is never below 0, a bomb waits in the holder
// exactly while the stock has one, and the trash counter is 0, 5 or 10.
class ToolsMatchTheirCounts final : public Invariant {
  public:
    void Rebase(SimSession&, Baseline) override {}
    std::string Check(SimSession&, const FrameFacts&) override {
        const T::ExtraManager* tools = engine::Instance<T::ExtraManager>();
        if (!tools || !Board())
            return "";
        if (tools->bombNum < 0)
            return "the bomb stock is " + std::to_string(tools->bombNum);
        if (tools->trashNum != 0 && tools->trashNum != 5 && tools->trashNum != 10)
            return "the trash counter is " + std::to_string(tools->trashNum);
        if (!tools->holder)
            return "";
        int waiting = 0;
        for (const auto& child : tools->holder->children())
            waiting += child->markedForDestroy() ? 0 : 1;
        if (waiting != (tools->bombNum > 0 ? 1 : 0))
            return std::to_string(waiting) + " bombs wait in the holder for a stock of " +
                   std::to_string(tools->bombNum);
        return "";
    }
};

template <class T>
std::unique_ptr<Invariant> Make() {
    return std::make_unique<T>();
}

const InvariantRegistrar kPieces{"every piece lies in one place", Make<PiecesInPlace>};
const InvariantRegistrar kScore{"the score never falls within a game", Make<ScoreNeverFalls>};
const InvariantRegistrar kDealt{"totalPieces never falls except at a restart",
                                Make<DealtCountNeverFalls>};
const InvariantRegistrar kObjects{"nothing outlives its game", Make<NothingOutlivesItsGame>};
const InvariantRegistrar kDoubleCheck{"at most one DoubleCheck waits", Make<OneDoubleCheck>};
const InvariantRegistrar kTools{"the tools match their counts", Make<ToolsMatchTheirCounts>};

}  // namespace

}  // namespace tessaly_app::sim
