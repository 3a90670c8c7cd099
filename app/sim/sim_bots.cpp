#include "app/sim/sim_bots.h"

#include <array>
#include <chrono>
#include <iostream>
#include <optional>
#include <vector>

#include "app/game_app.h"
#include "app/sim/board_model.h"
#include "app/sim/heap_use.h"
#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "board/game_board.h"
#include "core/game_stats.h"
#include "flow/game_keeper.h"
#include "flow/hints.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "pieces/two_piece.h"
#include "platform/headless_backend.h"
#include "platform/instance.h"
#include "platform/random.h"

namespace tessaly_app::sim {

namespace {

namespace T = Velmora::Tessaly;

enum class MoveKind { Place, Bomb, Trash };

// One thing the bot can do: drop the offer (after `taps` turns) with its first cell on a tile,
// drop the waiting bomb on a tile, or throw the offer away.
struct Move {
    MoveKind kind = MoveKind::Place;
    int taps = 0;
    int row = 0, column = 0;
    double value = 0;
    bool topLevel = false;  // the look-ahead saw a top-level clearing
};

// The holder's turn after 0, 1, 2, 3 taps.
constexpr int kTurnAfterTaps[4] = {0, 270, 180, 90};

struct Offered {
    bool pair = false;
    int a = 0, b = 0;  // level indices of the single piece (a) or of piece1 and piece2
};

std::optional<Offered> ReadOffer(SimSession& s) {
    engine::GameObject* offer = s.Offer();
    if (!offer)
        return std::nullopt;
    Offered o;
    if (auto* two = offer->GetComponent<T::TwoPiece>()) {
        o.pair = true;
        o.a = T::ToIndex(two->piece1->GetComponent<T::GamePiece>()->pieceValue);
        o.b = T::ToIndex(two->piece2->GetComponent<T::GamePiece>()->pieceValue);
    } else if (auto* piece = offer->GetComponent<T::GamePiece>()) {
        o.a = T::ToIndex(piece->pieceValue);
    } else {
        return std::nullopt;
    }
    return o;
}

// What a board is worth beyond its points: room to play and merges in the making.
// The weights were chosen by playing 100 seeded games with each of a few candidates.
double Outlook(const BoardModel& m) {
    return 30.0 * m.EmptyCount() + 20.0 * m.EqualNeighbours();
}

// Every placement of the offer, each with its look-ahead value (points first).
std::vector<Move> Placements(const BoardModel& board, const Offered& o, int n) {
    std::vector<Move> moves;
    for (int taps = 0; taps < (o.pair ? 4 : 1); ++taps)
        for (int r = 0; r < BoardModel::kLines; ++r)
            for (int c = 0; c < BoardModel::kLines; ++c) {
                if (!board.Empty(r, c))
                    continue;
                BoardModel m = board;
                if (o.pair) {
                    T::BoardCoord other =
                        T::rules::PairOtherCell(kTurnAfterTaps[taps], true, {r, c});
                    int r2 = other.row, c2 = other.column;
                    if (!T::rules::CanPlace(board.cells(), r2, c2))
                        continue;
                    // piece1 is the dragged cell: the stamps the drop gives.
                    std::array<int, 2> stamps = T::rules::PairStamps(true, o.a, o.b, n);
                    m.Set(r, c, o.a, stamps[0]);
                    m.Set(r2, c2, o.b, stamps[1]);
                } else {
                    m.Set(r, c, o.a, n);
                }
                int bombs = 0;
                int points = m.Cascade(&bombs);
                Move move{MoveKind::Place, taps, r, c, points + Outlook(m) + 40.0 * bombs,
                          bombs > 0};
                moves.push_back(move);
            }
    return moves;
}

class Bot {
  public:
    virtual ~Bot() = default;
    virtual std::optional<Move> Choose(SimSession& s, const Offered& o) = 0;
};

class RandomBot final : public Bot {
  public:
    explicit RandomBot(uint64_t seed) : rng_(seed) {}
    std::optional<Move> Choose(SimSession& s, const Offered& o) override {
        std::vector<Move> moves =
            Placements(BoardModel::From(s.board()), o, T::GeneratePieces::totalPieces());
        if (moves.empty())
            return std::nullopt;
        return moves[static_cast<size_t>(rng_.Range(0, static_cast<int>(moves.size())))];
    }

  private:
    engine::Random rng_;
};

// One move ahead for the most points, then for room and merges in the making. Bombs are kept
// for a crowded board, where they clear the most; the trash takes a piece that fits nowhere
// well on a crowded board.
class GreedyBot final : public Bot {
  public:
    std::optional<Move> Choose(SimSession& s, const Offered& o) override {
        BoardModel board = BoardModel::From(s.board());
        std::vector<Move> moves = Placements(board, o, T::GeneratePieces::totalPieces());
        int empty = board.EmptyCount();
        T::ExtraManager& tools = s.extra();
        if (tools.bombNum > 0 && tools.holder && tools.holder->childCount() > 0 && empty <= 4)
            for (int r = 0; r < BoardModel::kLines; ++r)
                for (int c = 0; c < BoardModel::kLines; ++c) {
                    if (!board.Empty(r, c))
                        continue;
                    BoardModel m = board;
                    int points = m.Bomb(r, c);
                    moves.push_back({MoveKind::Bomb, 0, r, c, points + Outlook(m) - 30.0});
                }
        std::optional<Move> best;
        for (const Move& m : moves)
            if (!best || m.value > best->value)
                best = m;
        if (tools.trashNum < 10 && empty <= 5) {
            // Throwing away keeps the board as it is, at the price of one of two uses.
            double trash = Outlook(board) - 25.0;
            if (!best || trash > best->value)
                best = Move{MoveKind::Trash, 0, 0, 0, trash};
        }
        return best;
    }
};

// Runs frames until a piece is on offer and nothing merges, or the game is over.
void Settle(SimSession& s, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (s.GameOverShown())
            return;
        if (s.Offer() && !s.board().AreTilesMerging())
            return;
        s.Frame();
    }
}

void Perform(SimSession& s, const Move& move) {
    switch (move.kind) {
        case MoveKind::Trash:
            if (engine::GameObject* control = s.Control("trash"))
                s.Tap(SimSession::CentreOf(*control));
            return;
        case MoveKind::Bomb:
            if (engine::GameObject* bomb = s.Grabbable("bomb"))
                s.Drag(SimSession::CentreOf(*bomb), s.TileCentre(move.row, move.column));
            return;
        case MoveKind::Place:
            break;
    }
    // "offer" is a single piece, or the first cell of a pair: the cell the placement is for.
    for (int i = 0; i < move.taps; ++i)
        if (engine::GameObject* cell = s.Grabbable("offer"))
            s.Tap(SimSession::CentreOf(*cell));
    if (engine::GameObject* cell = s.Grabbable("offer"))
        s.Drag(SimSession::CentreOf(*cell), s.TileCentre(move.row, move.column));
}

struct GameResult {
    int score = 0, moves = 0, highest = 1;
    double seconds = 0;
    std::vector<std::string> board;
};

// Taps the control when it is on screen; false when it is not.
bool TapShown(SimSession& s, const char* id) {
    engine::GameObject* control = s.Control(id);
    if (!control || !control->activeInHierarchy() || control->markedForDestroy())
        return false;
    s.Tap(SimSession::CentreOf(*control));
    return true;
}

// Closes what covers the board: the review card and the rate panel, which restarts bring up, and
// a settings or language panel.
void CloseCovers(SimSession& s) {
    for (int i = 0; i < 20; ++i) {
        bool closed = false;
        for (const char* id :
             {"review-close", "rate-later", "rules-close", "language-close", "options-close"})
            if (TapShown(s, id)) {
                closed = true;
                break;
            }
        if (!closed)
            return;
        s.Wait(0.5);  // the panel slides out
    }
}

// The next game: in place with the game-over panel's restart control when asked and the panel
// is open; otherwise on a freshly loaded scene.
// With resume, a freshly loaded scene resumes the game the store holds, as the game does.
void BeginGame(SimSession& s, bool inPlace, bool resume) {
    if (inPlace && s.GameOverShown() && TapShown(s, "restart")) {
        s.Wait(0.5);
        CloseCovers(s);
        return;
    }
    // Otherwise every bot game starts new, whatever game the store holds.
    if (!resume)
        s.engine().prefs().DeleteKey(T::GameKeeper::kKey);
    s.Start();
}

// With resume, the game resumes what the store holds and *resumed hears it (null: nothing to
// resume), as the scene started with it.
GameResult PlayGame(SimSession& s, Bot& bot, uint64_t seed, const SimOptions& options,
                    bool resume = false, std::ostream* resumed = nullptr) {
    constexpr int kMaxMoves = 5000;
    constexpr double kMaxSeconds = 4 * 3600;
    // A game is a function of its seed: whether it comes first or after others, it starts on a
    // fresh fixed-step clock (the steps decide in which frame a piece is dealt) and on the seed's
    // sequence, before the scene's first frame as well as after it.
    s.engine().RestartFixedSteps();
    s.engine().random().Seed(seed);
    BeginGame(s, options.restart, resume);
    T::GameKeeper* keeper = engine::Instance<T::GameKeeper>();
    bool resumedGame = resume && keeper && keeper->resumed();
    if (resumed)
        *resumed << Printable(
                        Json{{"resumed", resumedGame ? Json::parse(T::ToText(keeper->Capture()))
                                                     : Json(nullptr)}})
                 << std::endl;
    if (!resumedGame)  // a resumed game goes on with its own random source
        s.engine().random().Seed(seed);
    double start = s.engine().time().time;
    double lastBackground = start;
    GameResult result;
    int stuck = 0;
    while (!s.GameOverShown() && result.moves < kMaxMoves &&
           s.engine().time().time - start < kMaxSeconds) {
        Settle(s, 60 * 60);
        if (s.GameOverShown())
            break;
        CloseCovers(s);
        std::optional<Offered> offered = ReadOffer(s);
        std::optional<Move> move = offered ? bot.Choose(s, *offered) : std::nullopt;
        if (!move) {
            // Nothing fits (only possible on a full board that has not ended): wait a little.
            s.Wait(0.5);
            if (++stuck > 20)
                break;
            continue;
        }
        stuck = 0;
        Perform(s, *move);
        ++result.moves;
        double now = s.engine().time().time;
        if (options.backgroundEvery > 0 && now - lastBackground >= options.backgroundEvery) {
            lastBackground = now;
            s.engine().SetApplicationPaused(true);
            s.engine().SetApplicationPaused(false);
        }
        // A top-level clearing comes 0.75 s after its merge; let it land before looking again.
        if (move->topLevel)
            s.Wait(0.8);
    }
    result.score = T::GameStats::Instance().playerScore;
    result.highest = s.board().highestMergeLevelAchieved;
    result.seconds = s.engine().time().time - start;
    result.board = BoardModel::From(s.board()).Rows();
    return result;
}

}  // namespace

int RunBots(const SimOptions& options, const std::filesystem::path& dataDir, std::ostream& out) {
    const std::string& botName = options.bot;
    if (botName != "random" && botName != "greedy") {
        std::cerr << "tessaly sim: unknown bot \"" << botName << "\" (random or greedy)"
                  << std::endl;
        return 2;
    }
    auto wallStart = std::chrono::steady_clock::now();
    engine::HeadlessBackend backend;
    GameApp app(backend, {dataDir, options.seed, /*recordSystem=*/true});
    if (options.noHints)
        Velmora::Tessaly::Hints::MarkAllSeen(app.engine().prefs());
    SimSession session(backend, app, nullptr);
    if (options.check)
        session.EnableChecks();
    // The keys' values as the store holds them now (a deleted key reads null).
    auto valuesOf = [&app](const std::vector<std::string>& keys) {
        const engine::Prefs& prefs = app.engine().prefs();
        Json values = Json::object();
        for (const std::string& key : keys) {
            if (!prefs.HasKey(key))
                values[key] = nullptr;
            else if (prefs.IsString(key))
                values[key] = prefs.GetString(key);
            else
                values[key] = prefs.GetInt(key);
        }
        return values;
    };
    if (options.printSaves) {
        // What the store read at the start, before the game runs: a crash test compares it
        // with what the file held.
        out << Printable(Json{{"loaded", valuesOf(app.engine().prefs().Keys())}}) << std::endl;
        app.engine().prefs().SetSaveListener(
            [valuesOf, &out](engine::Prefs::SaveStep step, const std::vector<std::string>& keys) {
                const char* what = step == engine::Prefs::SaveStep::Writing ? "saving" : "saved";
                out << Printable(Json{{what, valuesOf(keys)}}) << std::endl;
            });
    }
    double totalScore = 0, gameSeconds = 0;
    int best = 0;
    int games = options.games;
    for (int i = 0; i < games; ++i) {
        uint64_t gameSeed = options.seed + static_cast<uint64_t>(i);
        std::unique_ptr<Bot> bot;
        if (botName == "random")
            bot = std::make_unique<RandomBot>(gameSeed);
        else
            bot = std::make_unique<GreedyBot>();
        GameResult r;
        try {
            bool resume = options.resume && i == 0;
            r = PlayGame(session, *bot, gameSeed, options, resume,
                         resume && options.printSaves ? &out : nullptr);
        } catch (const InvariantViolation& v) {
            ReportViolation(
                v, "in game " + std::to_string(i + 1) + " (seed " + std::to_string(gameSeed) + ")",
                std::cerr);
            return 3;
        }
        totalScore += r.score;
        gameSeconds += r.seconds;
        best = std::max(best, r.score);
        Json line{{"game", i + 1},        {"seed", gameSeed},
                  {"score", r.score},     {"moves", r.moves},
                  {"highest", r.highest}, {"seconds", std::round(r.seconds * 1000) / 1000},
                  {"board", r.board}};
        if (options.printMemory) {
            line["heap"] = HeapInUse();
            line["storeHeap"] = StoreHeapInUse();
        }
        out << Printable(line) << std::endl;
    }
    // What a save could not write (another copy held the store too long) goes now, as when the
    // desktop game quits.
    app.engine().Quit();
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    Json summary{{"bot", botName},
                 {"games", games},
                 {"mean", games > 0 ? std::round(totalScore / games * 10) / 10 : 0.0},
                 {"best", best},
                 {"wall", std::round(wall * 1000) / 1000},
                 {"speed", wall > 0 ? std::round(gameSeconds / wall * 10) / 10 : 0.0}};
    out << Printable(Json{{"summary", summary}}) << std::endl;
    return 0;
}

}  // namespace tessaly_app::sim
