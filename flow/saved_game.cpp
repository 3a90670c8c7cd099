/*
 * Writes a game as JSON text and reads it back. ToText writes what it is given without checking
 * it; FromText checks version, counters, pieces and offer in turn and gives up at the first
 * problem, with a message in *error and no partly filled game. Levels count from 1 in the text and
 * from 0 in memory, so both directions shift by one. A key or offer name changed on one side has
 * to change on the other.
 */
#include "flow/saved_game.h"

#include <nlohmann/json.hpp>

#include "platform/json_text.h"

namespace Velmora::Tessaly {

namespace {

using Json = nlohmann::json;

constexpr int kMaxBombs = 99;
constexpr int kMaxPowerupKind = 3;

// FromText compares against these same words, so they are part of the stored format.
const char* OfferName(SavedGame::Offer offer) {
    switch (offer) {
        case SavedGame::Offer::Single:
            return "single";
        case SavedGame::Offer::Pair:
            return "pair";
        case SavedGame::Offer::None:
            break;
    }
    return "none";
}

// Reads an integer field within [low, high]; false with *error naming it otherwise.
bool ReadInt(const Json& j, const char* key, int low, int high, int& out, std::string* error) {
    // Needs a non-null error, which FromText provides, and a high that is not negative: cast to
    // unsigned, -1 would become the largest value and let anything through. A number written as
    // 2.0 is refused, since JSON reads it as floating point. On failure out is left as it was.
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        *error = std::string("\"") + key + "\" is missing or not a whole number";
        return false;
    }
    // Read as what it is: 18446744073709551615 as a long long would be -1.
    const bool huge = it->is_number_unsigned() &&
                      it->get<unsigned long long>() > static_cast<unsigned long long>(high);
    long long v = huge ? 0 : it->get<long long>();
    if (huge || v < low || v > high) {
        *error = std::string("\"") + key + "\" is " +
                 (huge ? std::to_string(it->get<unsigned long long>()) : std::to_string(v)) +
                 ", outside " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// Empty tiles are not written, so the reader takes a tile that is not listed as empty.
std::string ToText(const SavedGame& g) {
    Json pieces = Json::array();
    for (int r = 0; r < NUM_OF_TILES_PER_LINE; ++r)
        for (int c = 0; c < NUM_OF_TILES_PER_LINE; ++c)
            if (!g.cells[r][c].empty())
                pieces.push_back({{"row", r},
                                  {"column", c},
                                  {"level", g.cells[r][c].level + 1},
                                  {"stamp", g.cells[r][c].stamp}});
    // An offer of none carries just its kind; the turn is written for a pair alone, and FromText
    // asks for it in that case alone.
    Json offer{{"kind", OfferName(g.offer)}};
    if (g.offer == SavedGame::Offer::Single)
        offer["levels"] = {g.offerLevels[0] + 1};
    if (g.offer == SavedGame::Offer::Pair) {
        offer["levels"] = {g.offerLevels[0] + 1, g.offerLevels[1] + 1};
        offer["turn"] = g.offerTurn;
    }
    // The random state goes out as a string because it can use all 64 bits, and many JSON readers
    // keep numbers as doubles, exact only up to 2^53.
    Json j{{"version", SavedGame::kVersion},
           {"pieces", pieces},
           {"offer", offer},
           {"powerup", g.powerup},
           {"trash", g.trashNum},
           {"bombs", g.bombNum},
           {"score", g.score},
           {"highestMergeLevelAchieved", g.highestMergeLevelAchieved},
           {"totalPieces", g.totalPieces},
           {"dealer",
            {{"nextAt", g.dealerNextAt}, {"lastCount", g.dealerLastCount}, {"turn", g.dealerTurn}}},
           {"random", std::to_string(g.random)},
           {"record",
            {{"merges", g.merges},
             {"longestChain", g.longestChain},
             {"bombsUsed", g.bombsUsed},
             {"powerupsUsed", g.powerupsUsed}}}};
    return j.dump();
}

std::optional<SavedGame> FromText(std::string_view text, std::string* error) {
    std::string ignored;
    // A caller may pass no error; pointing it at a local lets the checks below write a message
    // without testing for null.
    if (!error)
        error = &ignored;
    // With exceptions off, bad text comes back as a discarded value and not as a throw.
    Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) {
        *error = "not a JSON object";
        if (j.is_discarded())
            *error += ": " + engine::WhyNotJson(text);  // what is wrong, and where
        return std::nullopt;
    }
    int version = 0;
    if (!ReadInt(j, "version", 0, 1 << 30, version, error))
        return std::nullopt;
    // Checked before the other fields, so text of another version is reported as such and not as a
    // missing field.
    if (version != SavedGame::kVersion) {
        *error = "unknown version " + std::to_string(version);
        return std::nullopt;
    }
    SavedGame g;
    constexpr int kBig = 1 << 30;
    // The || chain stops at the first field that fails, which leaves that field's message in
    // *error. totalPieces has to be read before the pieces, since it is the upper limit for their
    // stamps.
    if (!ReadInt(j, "totalPieces", 0, kBig, g.totalPieces, error) ||
        !ReadInt(j, "score", 0, kBig, g.score, error) ||
        !ReadInt(j, "bombs", 0, kMaxBombs, g.bombNum, error) ||
        !ReadInt(j, "trash", 0, 10, g.trashNum, error) ||
        !ReadInt(j, "highestMergeLevelAchieved", rules::kNoMergeYet, rules::kTopLevel + 1,
                 g.highestMergeLevelAchieved, error) ||
        !ReadInt(j, "powerup", -1, kMaxPowerupKind, g.powerup, error))
        return std::nullopt;
    // The range check lets 7 through; this one leaves 0, 5 and 10.
    if (g.trashNum % 5 != 0) {
        *error = "\"trash\" is " + std::to_string(g.trashNum) + ", not 0, 5 or 10";
        return std::nullopt;
    }
    const Json* dealer = j.contains("dealer") && j["dealer"].is_object() ? &j["dealer"] : nullptr;
    if (!dealer) {
        *error = "\"dealer\" is missing";
        return std::nullopt;
    }
    if (!ReadInt(*dealer, "nextAt", 0, kBig, g.dealerNextAt, error) ||
        !ReadInt(*dealer, "lastCount", 0, kBig, g.dealerLastCount, error) ||
        !ReadInt(*dealer, "turn", 0, kBig, g.dealerTurn, error))
        return std::nullopt;
    // The record may be absent, and its counters then keep SavedGame's initial values. If present,
    // it has to be an object with all four counters.
    if (j.contains("record")) {
        const Json& record = j["record"];
        if (!record.is_object()) {
            *error = "\"record\" is not an object";
            return std::nullopt;
        }
        if (!ReadInt(record, "merges", 0, kBig, g.merges, error) ||
            !ReadInt(record, "longestChain", 0, kBig, g.longestChain, error) ||
            !ReadInt(record, "bombsUsed", 0, kBig, g.bombsUsed, error) ||
            !ReadInt(record, "powerupsUsed", 0, kBig, g.powerupsUsed, error))
            return std::nullopt;
    }
    // Digits alone are accepted because std::stoull also takes leading spaces and a sign, and
    // would turn "-1" into the largest 64-bit value.
    auto random = j.find("random");
    if (random == j.end() || !random->is_string() || random->get<std::string>().empty() ||
        random->get<std::string>().find_first_not_of("0123456789") != std::string::npos) {
        *error = "\"random\" is missing or not a number";
        return std::nullopt;
    }
    // All digits can still be too large: 18446744073709551616 is one past the 64-bit limit and
    // makes std::stoull throw.
    try {
        g.random = std::stoull(random->get<std::string>());
    } catch (const std::exception&) {
        *error = "\"random\" is out of range";
        return std::nullopt;
    }

    auto pieces = j.find("pieces");
    if (pieces == j.end() || !pieces->is_array()) {
        *error = "\"pieces\" is missing";
        return std::nullopt;
    }
    for (const Json& p : *pieces) {
        if (!p.is_object()) {
            *error = "a piece is not an object";
            return std::nullopt;
        }
        int row = 0, column = 0, level = 0, stamp = 0;
        // Row and column are range-checked here, before they index g.cells below.
        if (!ReadInt(p, "row", 0, NUM_OF_TILES_PER_LINE - 1, row, error) ||
            !ReadInt(p, "column", 0, NUM_OF_TILES_PER_LINE - 1, column, error) ||
            !ReadInt(p, "level", 1, rules::kTopLevel + 1, level, error) ||
            !ReadInt(p, "stamp", 0, g.totalPieces, stamp, error))
            return std::nullopt;
        // Without this check a later piece would silently replace an earlier one on the same tile.
        if (!g.cells[row][column].empty()) {
            *error = "two pieces on the tile at row " + std::to_string(row) + ", column " +
                     std::to_string(column);
            return std::nullopt;
        }
        g.cells[row][column] = {level - 1, stamp};
    }
    // A full board has no tile left to drop on, so such text is refused even though ToText would
    // write it.
    if (rules::IsFull(g.cells)) {
        *error = "every tile holds a piece: that game is over";
        return std::nullopt;
    }

    auto offer = j.find("offer");
    if (offer == j.end() || !offer->is_object() || !offer->contains("kind") ||
        !(*offer)["kind"].is_string()) {
        *error = "\"offer\" is missing";
        return std::nullopt;
    }
    std::string kind = (*offer)["kind"].get<std::string>();
    // Any levels or turn beside "none" are not looked at.
    if (kind == "none") {
        g.offer = SavedGame::Offer::None;
        return g;
    }
    if (kind != "single" && kind != "pair") {
        *error = "the offer is of an unknown kind \"" + kind + "\"";
        return std::nullopt;
    }
    g.offer = kind == "single" ? SavedGame::Offer::Single : SavedGame::Offer::Pair;
    size_t cells = g.offer == SavedGame::Offer::Single ? 1 : 2;
    const Json* levels = offer->contains("levels") ? &(*offer)["levels"] : nullptr;
    // The count has to match the kind exactly: a single with two levels is refused just as a pair
    // with one.
    if (!levels || !levels->is_array() || levels->size() != cells) {
        *error = "the offer's levels are missing";
        return std::nullopt;
    }
    for (size_t i = 0; i < cells; ++i) {
        const Json& v = (*levels)[i];
        // A value too large for long long, such as 18446744073709551615, converts to a negative
        // number and fails the lower bound.
        if (!v.is_number_integer() || v.get<long long>() < 1 ||
            v.get<long long>() > rules::kTopLevel + 1) {
            *error = "the offer has a level outside 1 to 7";
            return std::nullopt;
        }
        g.offerLevels[i] = static_cast<int>(v.get<long long>()) - 1;
    }
    if (g.offer == SavedGame::Offer::Pair) {
        if (!ReadInt(*offer, "turn", 0, 270, g.offerTurn, error))
            return std::nullopt;
        // 45 is within 0 to 270 but is no quarter turn, so it is refused here.
        if (g.offerTurn % 90 != 0) {
            *error =
                "the offer's turn " + std::to_string(g.offerTurn) + " is not 0, 90, 180 or 270";
            return std::nullopt;
        }
    }
    return g;
}

}  // namespace Velmora::Tessaly
