// The fields of the state object that `state` prints.
#include <cmath>
#include <string>

#include "app/sim/sim_registry.h"
#include "app/sim/sim_session.h"
#include "board/game_board.h"
#include "core/game_session.h"
#include "core/game_stats.h"
#include "core/powerup_type.h"
#include "core/store_keys.h"
#include "flow/game_keeper.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/generate_pieces.h"
#include "pieces/powerup.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/rect_transform.h"

namespace tessaly_app::sim {

namespace {

namespace T = Velmora::Tessaly;

// Gives 0 for a cell without a GamePiece, so the callers can print a number for it without a check
// of their own.
int LevelNumberOf(const engine::GameObject& cell) {
    auto* piece = cell.GetComponent<T::GamePiece>();
    return piece ? T::LevelNumber(piece->pieceValue) : 0;
}

// Each row becomes one string with one character per column: '.' for a tile that is missing or
// empty, otherwise '0' plus the level. A row whose first tile is empty and whose second holds a
// level 2 piece starts with ".2". One character per tile holds for levels 0 to 9.
Json BoardRows(SimSession& s) {
    Json rows = Json::array();
    for (int r = 0; r < T::NUM_OF_TILES_PER_LINE; ++r) {
        std::string line;
        for (int c = 0; c < T::NUM_OF_TILES_PER_LINE; ++c) {
            T::Tile* tile = s.board().GetTileAt(r, c);
            line += tile && tile->gamePiece
                        ? static_cast<char>('0' + T::LevelNumber(tile->gamePiece->pieceValue))
                        : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

Json OfferState(SimSession& s) {
    engine::GameObject* offer = s.Offer();
    if (!offer)
        return nullptr;
    if (auto* two = offer->GetComponent<T::TwoPiece>()) {
        // The angle is rounded to the nearest quarter turn first, so float error does no harm:
        // 89.99 gives 1 and prints as 90. The % 4 folds a full circle back, so 359.99 rounds to 4
        // and prints as 0.
        int turn = static_cast<int>(std::lround(offer->transform().localRotationZ() / 90.0f)) % 4;
        return Json{{"pair", {LevelNumberOf(*two->piece1), LevelNumberOf(*two->piece2)}},
                    {"turn", turn * 90}};
    }
    return Json{{"single", LevelNumberOf(*offer)}};
}

// Null both when nothing waits and when the waiting object has no Powerup component.
Json PowerupState(SimSession& s) {
    engine::GameObject* waiting = s.Grabbable("powerup");
    T::Powerup* powerup = waiting ? waiting->GetComponent<T::Powerup>() : nullptr;
    if (!powerup)
        return nullptr;
    return std::string(T::PowerupTypeName(powerup->powerupType));
}

// Outside the game scene there is no game, and so no points.
Json Score(SimSession&) {
    const T::GameSession* session = engine::Instance<T::GameSession>();
    return session ? session->stats.playerScore : 0;
}

// No GameKeeper counts as nothing to undo; the null test comes first, so CanUndo is not called
// without one.
Json CanUndo(SimSession&) {
    const T::GameKeeper* keeper = engine::Instance<T::GameKeeper>();
    return keeper && keeper->CanUndo();
}

// These registrars are built during static initialisation, when no session exists yet. They are
// given functions, not values, so a field is read through the session passed in at the time of the
// call.
const StateFieldRegistrar kScore{10, "score", Score, false};
const StateFieldRegistrar kBest{
    20, "best", [](SimSession& s) { return s.engine().prefs().GetInt(T::StoreKeys::TopScore, 0); },
    false};
const StateFieldRegistrar kBoard{30, "board", BoardRows};
const StateFieldRegistrar kOffer{40, "offer", OfferState};
const StateFieldRegistrar kPowerup{50, "powerup", PowerupState};
const StateFieldRegistrar kTrash{60, "trash", [](SimSession& s) { return s.extra().trashNum; }};
const StateFieldRegistrar kBombs{70, "bombs", [](SimSession& s) { return s.extra().bombNum; }};
const StateFieldRegistrar kHighest{
    80, "highest", [](SimSession& s) { return s.board().highestMergeLevelAchieved; }};
const StateFieldRegistrar kTotal{90, "totalPieces",
                                 [](SimSession&) { return T::GeneratePieces::totalPieces(); }};
const StateFieldRegistrar kMerging{100, "merging",
                                   [](SimSession& s) { return s.board().AreTilesMerging(); }};
const StateFieldRegistrar kGameOver{110, "gameOver",
                                    [](SimSession& s) { return s.GameOverShown(); }};
const StateFieldRegistrar kCanUndo{115, "canUndo", CanUndo};

}  // namespace

}  // namespace tessaly_app::sim
