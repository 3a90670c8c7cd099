/*
 * Fills the JSON object it is given with a snapshot of the running game, read from the live
 * components and the store without changing them. DescribeGame does the walk and hands the piece
 * on the starting tile to DescribeOffer; both turn piece values into level numbers the same way.
 * Components are looked up afresh on each call, and the keys of one that is not found are mostly
 * left out, so a reader must expect missing keys as well as nulls. Rectangles come from
 * CanvasRect, which takes the screen height from the backend registered with the page's state
 * hook.
 */
#include "app/web/game_state.h"

#include <string>

#include "app/web/page_state.h"
#include "board/game_board.h"
#include "board/tile.h"
#include "core/game_stats.h"
#include "core/motion.h"
#include "core/powerup_type.h"
#include "core/store_keys.h"
#include "core/theme_choice.h"
#include "flow/hints.h"
#include "flow/interface_state.h"
#include "flow/stats_panel.h"
#include "pieces/extra_manager.h"
#include "pieces/game_piece.h"
#include "pieces/powerup.h"
#include "pieces/two_piece.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/texture.h"
#include "services/take_shot.h"

namespace Velmora::Tessaly::web {

namespace {

// A piece of value 0 reads as level 1, which leaves 0 free to mean an empty cell in the board
// rows.
int LevelNumber(const GamePiece& piece) {
    return static_cast<int>(piece.GetPieceValue()) + 1;
}

// Looks for a pair first and falls back to a single piece; an object with neither still gets an
// entry, with an empty list of levels.
nlohmann::json DescribeOffer(engine::GameObject& offer) {
    nlohmann::json levels = nlohmann::json::array();
    bool twoCell = false;
    nlohmann::json cells = nlohmann::json::array();
    if (auto* two = offer.GetComponent<TwoPiece>()) {
        twoCell = true;
        for (auto* cell : {two->piece1.get(), two->piece2.get()}) {
            // A half that is gone or carries no GamePiece is skipped, so a pair can list fewer
            // than two levels while twoCell stays true.
            auto* piece = cell ? cell->GetComponent<GamePiece>() : nullptr;
            if (!piece)
                continue;
            levels.push_back(LevelNumber(*piece));
            cells.push_back({{"level", LevelNumber(*piece)}, {"rect", CanvasRect(*cell)}});
        }
    } else if (auto* piece = offer.GetComponent<GamePiece>()) {
        levels.push_back(LevelNumber(*piece));
    }
    // This rect covers the offer object's own corners only, not those of its children, which is
    // why a pair's cells bring their own.
    nlohmann::json out = {{"name", offer.name},
                          {"levels", levels},
                          {"twoCell", twoCell},
                          {"rotation", offer.transform().localRotationZ()},
                          {"rect", CanvasRect(offer)}};
    if (twoCell)
        out["cells"] = cells;
    if (auto* powerup = offer.GetComponent<Powerup>())
        out["powerup"] = std::string(PowerupTypeName(powerup->GetPowerupType()));
    return out;
}

}  // namespace

void DescribeGame(nlohmann::json& state) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!engine || engine->sceneName() != "GameScene")
        return;
    state["language"] = InterfaceLanguage(*engine);
    state["score"] = GameStats::Instance().GetPlayerScore();
    state["reducedMotion"] = ReducedMotion();
    state["theme"] = std::string(ThemeName(ChosenTheme()));
    const Hints* hints = engine::Instance<Hints>();
    const char* hint = hints ? hints->ShowingName() : nullptr;
    // The null case is spelled out because a JSON value built from a null char pointer would try
    // to read it as a string.
    state["hint"] = hint ? nlohmann::json(hint) : nlohmann::json(nullptr);
    if (const StatsPanel* panel = engine::Instance<StatsPanel>()) {
        // Taken once, so that all the figures below belong to the same reading.
        PlayStatistics s = panel->Current();
        state["stats"] = {{"gamesPlayed", s.gamesPlayed},
                          {"bestScore", s.bestScore},
                          {"averageScore", s.AverageOfRecent()},
                          {"highestLevel", s.highestLevel},
                          {"merges", s.merges},
                          {"longestChain", s.longestChain},
                          {"bombsUsed", s.bombsUsed},
                          {"powerupsUsed", s.powerupsUsed},
                          {"timePlayed", s.secondsPlayed}};
        nlohmann::json shown = nlohmann::json::array();
        // An unset entry becomes an empty string instead of being skipped, so positions in
        // statsShown keep matching those in the panel's values.
        for (const auto& value : panel->values)
            shown.push_back(value ? value->text : "");
        state["statsShown"] = shown;
    }
    state["best"] = engine->prefs().GetInt(StoreKeys::TopScore, 0);
    if (const GameBoard* found = engine::Instance<GameBoard>()) {
        const GameBoard& board = *found;
        nlohmann::json rows = nlohmann::json::array();
        nlohmann::json powerups = nlohmann::json::array();
        for (int r = 0; r < GameBoard::NUM_OF_TILES_PER_LINE; ++r) {
            nlohmann::json row = nlohmann::json::array();
            for (int c = 0; c < GameBoard::NUM_OF_TILES_PER_LINE; ++c) {
                const engine::Ref<Tile>& tile = board.gameBoard[r][c];
                // Stays 0 for a missing tile and for a tile without a piece. A tile holding only a
                // power-up thus shows 0 in the board and has its own entry, with row and column,
                // in powerups.
                int level = 0;
                if (tile && tile->gamePiece)
                    level = LevelNumber(*tile->gamePiece);
                if (tile && tile->powerUp)
                    powerups.push_back(
                        {{"row", r},
                         {"column", c},
                         {"kind", std::string(PowerupTypeName(tile->powerUp->GetPowerupType()))}});
                row.push_back(level);
            }
            rows.push_back(row);
        }
        state["board"] = rows;
        state["merging"] = board.AreTilesMerging();
        state["gameOver"] = board.isGameOver();
        state["powerups"] = powerups;
    }
    // The latest game-over screenshot: its size and how much of it is not black (a picture that
    // was drawn and read back, not an empty buffer).
    state["screenshot"] = nullptr;
    if (Velmora::Plus::TakeShot* shot = engine::Instance<Velmora::Plus::TakeShot>())
        if (auto texture = shot->GetScreenshotTexture()) {
            const auto& px = texture->pixels();
            size_t lit = 0, bpp = static_cast<size_t>(texture->bytesPerPixel());
            // The bound keeps all three colour reads inside the buffer, and a fourth byte, if
            // there is one, is not looked at. With 4 bytes per pixel, the pixels (0,0,0,255) and
            // (0,0,7,255) give lit = 1 of count = 2, so drawn is 0.5.
            for (size_t i = 0; i + 2 < px.size(); i += bpp)
                lit += (px[i] | px[i + 1] | px[i + 2]) != 0;
            // An empty buffer gives a count of 0, which the test below reports as 0.0 instead of
            // dividing by it.
            size_t count = px.size() / bpp;
            state["screenshot"] = {{"width", texture->width()},
                                   {"height", texture->height()},
                                   {"drawn", count ? static_cast<double>(lit) / count : 0.0}};
        }
    // Set before the lookups so that the key exists in every case: no manager, no starting tile,
    // no third child, or one already marked for destruction.
    state["offer"] = nullptr;
    if (const ExtraManager* found = engine::Instance<ExtraManager>()) {
        const ExtraManager& tools = *found;
        state["bombs"] = tools.bombNum;
        state["trash"] = tools.trashNum;
        // The piece on offer is the starting tile's third child; its first two belong to it.
        if (tools.tileHolder)
            if (engine::GameObject* offer = tools.tileHolder->GetChild(2);
                offer && !offer->markedForDestroy())
                state["offer"] = DescribeOffer(*offer);
    }
}

}  // namespace Velmora::Tessaly::web
