// A game at rest as a plain value, and its text in the store: enough to go on exactly where the
// game stood, dealing what the uninterrupted game would have dealt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/board_rules.h"

namespace Velmora::Tessaly {

struct SavedGame {
    // The text's format; a text of another version is not read.
    static constexpr int kVersion = 1;

    rules::Cells cells{};
    // The piece on offer: none, a single piece (levels[0]) or a pair (piece1, piece2) at a turn.
    enum class Offer { None, Single, Pair };
    Offer offer = Offer::None;
    int offerLevels[2] = {0, 0};
    int offerTurn = 0;
    // The kind of the power-up waiting in the power-up tile (a PowerupType), or -1 for none.
    int powerup = -1;
    int trashNum = 0;
    int bombNum = 0;
    int score = 0;
    int highestMergeLevelAchieved = rules::kNoMergeYet;
    int totalPieces = 0;
    // The power-up dealer's round.
    int dealerNextAt = 0;
    int dealerLastCount = 0;
    int dealerTurn = 0;
    // Where the game's random source stands.
    uint64_t random = 0;
    // What the game has done beyond its score, for the statistics and the game-over panel
    // ("record"; a text without it reads as nothing done).
    int merges = 0;
    int longestChain = 0;
    int bombsUsed = 0;
    int powerupsUsed = 0;

    bool operator==(const SavedGame&) const = default;
};

// The game as JSON text (one line).
std::string ToText(const SavedGame& game);
// The game the text holds; nullopt with *error naming what is wrong when the text is damaged,
// of an unknown version, or breaks a rule (two pieces on a tile, a level outside 1 to 7, a
// count out of range, a full board: a game at rest on it is over).
std::optional<SavedGame> FromText(std::string_view text, std::string* error);

}  // namespace Velmora::Tessaly
