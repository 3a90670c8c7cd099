// The scenario commands that set up the game, move pieces, tap controls and read the state.
#include <algorithm>
#include <string>
#include <vector>

#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "board/game_board.h"
#include "core/game_session.h"
#include "core/powerup_type.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/rect_transform.h"
#include "scenes/piece_templates.h"

namespace tessaly_app::sim {

namespace {

namespace T = Velmora::Tessaly;
constexpr int kLines = T::NUM_OF_TILES_PER_LINE;
// Bounds of what a scenario may set: far beyond any game, and far enough below the largest int
// that the game's own counting on top of them (deals, bombs earned, frames) cannot overflow.
constexpr int kLargestStamp = 1000000;
constexpr int kMostBombs = 1000;
constexpr double kLongestWait = 86400;  // a day of game time

// A [row, column] on the board.
std::pair<int, int> TileOf(const Json& v, const char* name) {
    // Checked as 64-bit numbers first: get<int>() would cut 4294967296 down to 0.
    if (!v.is_array() || v.size() != 2 || !IsWholeNumber(v[0], 0, kLines - 1) ||
        !IsWholeNumber(v[1], 0, kLines - 1) ||
        !T::GameBoard::ValidTile(v[0].get<int>(), v[1].get<int>()))
        throw SimError(std::string("field \"") + name + "\" must be [row, column], each 0 to 4");
    return {v[0].get<int>(), v[1].get<int>()};
}

void Board(SimSession& s, const Json& line) {
    const Json& rows = Field(line, "rows");
    if (!rows.is_array() || rows.size() != kLines)
        throw SimError("field \"rows\" must be 5 strings of 5 characters");
    for (const Json& row : rows) {
        std::string text = row.is_string() ? row.get<std::string>() : "";
        if (text.size() != kLines || text.find_first_not_of(".1234567") != std::string::npos)
            throw SimError("field \"rows\" must be 5 strings of 5 of '.' and '1' to '7'");
    }
    const Json* ids = nullptr;
    if (auto it = line.find("ids"); it != line.end()) {
        ids = &*it;
        bool ok = ids->is_array() && ids->size() == kLines;
        for (size_t r = 0; ok && r < kLines; ++r) {
            const Json& row = (*ids)[r];
            ok = row.is_array() && row.size() == kLines &&
                 std::all_of(row.begin(), row.end(),
                             [](const Json& v) { return IsWholeNumber(v, 0, kLargestStamp); });
        }
        if (!ok)
            throw SimError("field \"ids\" must be 5 lists of 5 whole numbers from 0 to " +
                           std::to_string(kLargestStamp));
    }

    // The pieces are moved by hand rather than played: checks take the board as it ends up.
    SimSession::SetUpScope setUp(s);
    engine::Engine& e = s.engine();
    T::GameBoard& board = s.board();
    // Taken off without points: the pieces are removed, not cleared.
    for (int r = 0; r < kLines; ++r)
        for (int c = 0; c < kLines; ++c) {
            T::Tile& tile = *board.GetTileAt(r, c);
            if (tile.gamePiece)
                e.Destroy(&tile.gamePiece->gameObject());
            tile.gamePiece = nullptr;
        }
    struct Pending {
        T::GamePiece* piece;
        int row, column, id;
    };
    std::vector<Pending> pending;
    engine::GameObject* canvas = e.Find("Canvas");
    int stamp = 0;
    for (int r = 0; r < kLines; ++r)
        for (int c = 0; c < kLines; ++c) {
            char ch = rows[static_cast<size_t>(r)].get<std::string>()[static_cast<size_t>(c)];
            if (ch == '.')
                continue;
            ++stamp;
            int id =
                ids ? (*ids)[static_cast<size_t>(r)][static_cast<size_t>(c)].get<int>() : stamp;
            engine::GameObject& obj =
                e.Instantiate(s.generator().gamePiecePrefab,
                              board.GetTileAt(r, c)->transform().position(), canvas);
            T::GamePiece* piece = obj.GetComponent<T::GamePiece>();
            piece->InitialPieceValue(T::FromIndex(ch - '1'));
            pending.push_back({piece, r, c, id});
        }
    // The pieces start, as a dealt piece does, before they are placed as a drop places them.
    s.Frame();
    int largest = 0;
    for (const Pending& p : pending) {
        T::Tile& tile = *board.GetTileAt(p.row, p.column);
        p.piece->gameObject().SetParent(&tile.gameObject(), true);
        tile.gamePiece = p.piece;
        p.piece->CenterImage();
        p.piece->transform().SetPosition(tile.transform().position());
        p.piece->SetIsGamePieceDraggable(false);
        p.piece->idNum = p.id;
        largest = std::max(largest, p.id);
    }
    if (T::GameSession* session = engine::Instance<T::GameSession>())
        session->totalPieces = largest;
}

void Offer(SimSession& s, const Json& line) {
    bool single = line.contains("single"), pair = line.contains("pair");
    if (single == pair)
        throw SimError("give either \"single\" or \"pair\"");
    int a = 0, b = 0;
    if (single) {
        a = LevelOf(line["single"], "single");
    } else {
        const Json& levels = line["pair"];
        if (!levels.is_array() || levels.size() != 2)
            throw SimError("field \"pair\" must be [level of piece1, level of piece2]");
        a = LevelOf(levels[0], "pair");
        b = LevelOf(levels[1], "pair");
    }
    // The generator never deals while the board merges; neither does a scenario.
    if (s.board().AreTilesMerging())
        throw SimError("the board is merging; deal once it is at rest");
    s.extra().KillOneBox();
    if (single)
        s.generator().DealSinglePiece(T::FromIndex(a));
    else
        s.generator().DealTwoPiece(T::FromIndex(a), T::FromIndex(b));
}

T::PowerupType KindOf(const std::string& kind) {
    for (T::PowerupType t : {T::PowerupType::Bomb, T::PowerupType::ClearColumn,
                             T::PowerupType::ClearRow, T::PowerupType::ClearRowAndColumn})
        if (kind == T::PowerupTypeName(t))
            return t;
    throw SimError("field \"kind\" must be Bomb, ClearColumn, ClearRow or ClearRowAndColumn");
}

void Powerup(SimSession& s, const Json& line) {
    T::PowerupType kind = KindOf(StringField(line, "kind"));
    T::GeneratePieces& gen = s.generator();
    engine::Prefab usual = gen.powerupPrefab;
    gen.powerupPrefab = T::PowerupTemplate(kind);
    gen.GeneratePowerup();
    gen.powerupPrefab = usual;
}

void Bombs(SimSession& s, const Json& line) {
    // More than any game earns; the stock of the game is counted in an int.
    int count = IntField(line, "count", 0, kMostBombs);
    T::ExtraManager& tools = s.extra();
    tools.bombNum = count;
    tools.SetBomb(count);
    // SetBomb(0) only hides the count; with no stock no bomb may wait to be dropped (a restart
    // takes it away too).
    if (count == 0 && tools.holder)
        for (const auto& bomb : tools.holder->children())
            s.engine().Destroy(bomb.get());
}

void Highest(SimSession& s, const Json& line) {
    s.board().highestMergeLevelAchieved = LevelOf(Field(line, "level"), "level") + 1;
}

// The screen point of what a `from` or `on` field names; empty when nothing is there, which is
// said in an error line (the player would find nothing to grab).
std::optional<engine::Vec2> GrabPoint(SimSession& s, const Json& v, const char* name) {
    if (v.is_array()) {
        auto [row, column] = TileOf(v, name);
        return s.TileCentre(row, column);
    }
    if (!v.is_string())
        throw SimError(std::string("field \"") + name + "\" must name what to grab");
    std::string what = v.get<std::string>();
    engine::GameObject* obj = s.Grabbable(what);
    if (!obj) {
        engine::Log::Error("sim: there is no " + what + " to grab");
        return std::nullopt;
    }
    return SimSession::CentreOf(*obj);
}

void Drag(SimSession& s, const Json& line) {
    const Json& to = Field(line, "to");
    engine::Vec2 target;
    if (to.is_string() && to.get<std::string>() == "outside") {
        target = s.OffBoard();
    } else {
        auto [row, column] = TileOf(to, "to");
        target = s.TileCentre(row, column);
    }
    if (auto from = GrabPoint(s, Field(line, "from"), "from"))
        s.Drag(*from, target);
}

void Tap(SimSession& s, const Json& line) {
    const Json& on = Field(line, "on");
    if (!on.is_string())
        throw SimError("field \"on\" must be offer, offer1, offer2, bomb or powerup");
    if (auto at = GrabPoint(s, on, "on"))
        s.Tap(*at);
}

void Click(SimSession& s, const Json& line) {
    std::string id = StringField(line, "on");
    engine::GameObject* control = s.Control(id);
    if (!control)
        throw SimError("no control " + Quoted(id) + " in the scene");
    if (!control->activeInHierarchy()) {
        // A player cannot tap what is not shown; the run goes on, as after any refused move.
        engine::Log::Error("sim: the control " + Quoted(id) + " is not shown");
        s.Frame();
        return;
    }
    s.Tap(SimSession::CentreOf(*control));
}

void Wait(SimSession& s, const Json& line) {
    double seconds = NumberField(line, "seconds", 0, kLongestWait);
    s.Wait(seconds);
}

void State(SimSession& s, const Json&) {
    s.Emit(Json{{"state", s.State()}});
}

void Pause(SimSession& s, const Json& line) {
    s.engine().SetApplicationPaused(BoolField(line, "paused"));
}

const CommandRegistrar kBoard{"board", Board};
const CommandRegistrar kOffer{"offer", Offer};
const CommandRegistrar kPowerup{"powerup", Powerup};
const CommandRegistrar kBombs{"bombs", Bombs};
const CommandRegistrar kHighest{"highest", Highest};
const CommandRegistrar kDrag{"drag", Drag};
const CommandRegistrar kTap{"tap", Tap};
const CommandRegistrar kClick{"click", Click};
const CommandRegistrar kWait{"wait", Wait};
const CommandRegistrar kState{"state", State};
const CommandRegistrar kPause{"pause", Pause};

}  // namespace

}  // namespace tessaly_app::sim
