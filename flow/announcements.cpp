/*
 * Turns facts and board values into sentences in the chosen language. The functions here share one
 * path: a key is looked up by Text, then FillText puts the numbers and names into its braces;
 * Announcement runs that path through Sentence for each fact and joins the results. No state is
 * kept between calls, so a change of language shows in the next sentence made.
 */
#include "flow/announcements.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "flow/text_keys.h"
#include "flow/ui_manager.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

namespace {

// Works without a running engine or a localization service: the key itself then stands in for the
// text, so the caller gets something readable and not an empty string.
std::string Text(std::string_view key) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    const engine::Localization* texts = engine ? engine->services().localization : nullptr;
    return texts ? texts->GetText(key) : std::string(key);
}

// The separator is asked for at each call; without an engine or system service it is a comma,
// which gives 1,240 for 1240.
std::string Number(long long value) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    const engine::SystemServices* system = engine ? engine->services().system : nullptr;
    return FormatGroupedNumber(value, system ? system->NumberGroupSeparator() : ",");
}

// Rows and columns as the player counts them, from 1.
std::string Place(int index) {
    return std::to_string(index + 1);
}

// "Three", ... "Nine" in the game's language; digits beyond.
std::string Count(int count) {
    static constexpr std::string_view kWords[] = {
        TextKeys::SayCount3, TextKeys::SayCount4, TextKeys::SayCount5, TextKeys::SayCount6,
        TextKeys::SayCount7, TextKeys::SayCount8, TextKeys::SayCount9};
    // The words start at three, so 3 takes index 0 and 9 takes index 6, the last; 2 or 10 would
    // fall outside the table and is written in digits.
    if (count >= 3 && count <= 9)
        return Text(kWords[count - 3]);
    return std::to_string(count);
}

}  // namespace

// Copies the text from left to right in one pass. A value put in goes straight to the result and
// is not scanned again, so braces inside a value stay as they are and the order of the pairs does
// not matter.
std::string FillText(std::string text,
                     std::initializer_list<std::pair<const char*, std::string>> values) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{')
            if (size_t end = text.find('}', i); end != std::string::npos) {
                const std::string_view name(text.data() + i + 1, end - i - 1);
                const auto found = std::find_if(values.begin(), values.end(),
                                                [&](const auto& v) { return name == v.first; });
                if (found != values.end()) {
                    out += found->second;
                    i = end + 1;
                    continue;
                }
            }
        // An unknown name loses only its opening brace to the copy here, and the scan goes on
        // right behind it. With level 3, "{x{level}" first looks for "x{level", finds nothing,
        // copies "{x", then fills the rest and gives "{x3".
        out += text[i++];
    }
    return out;
}

std::string PowerupKindName(PowerupType kind) {
    switch (kind) {
        case PowerupType::ClearRow:
            return Text(TextKeys::SayClearRow);
        case PowerupType::ClearColumn:
            return Text(TextKeys::SayClearColumn);
        case PowerupType::ClearRowAndColumn:
            return Text(TextKeys::SayClearRowAndColumn);
        // Leaves the switch for the shared return below, which also gives any value outside the
        // named kinds a text.
        case PowerupType::Bomb:
            break;
    }
    return Text(TextKeys::SayBomb);
}

std::string Sentence(const MoveFact& f) {
    using K = MoveFact::Kind;
    std::string_view key;
    switch (f.kind) {
        case K::Placed:
            key = TextKeys::SayPlaced;
            break;
        case K::Refused:
            // A negative row means that the refusal belongs to no cell. Place still runs on it
            // below and makes "0" of -1, which is why this case needs a text that names no place.
            key = f.row < 0 ? TextKeys::SayRefused : TextKeys::SayRefusedAt;
            break;
        case K::Merged:
            // A result of 0 or less means the merge made no higher level to name.
            key = f.result > 0 ? TextKeys::SayMerged : TextKeys::SayMergedTop;
            break;
        case K::Cleared:
            key = f.count == 1 ? TextKeys::SayClearedOne : TextKeys::SayCleared;
            break;
        case K::BombEarned:
            key = TextKeys::SayBombEarned;
            break;
        case K::PowerupUsed:
            key = TextKeys::SayPowerupUsed;
            break;
        case K::Trashed:
            key = TextKeys::SayTrashed;
            break;
        case K::Dealt:
            key = f.second > 0 ? TextKeys::SayDealtPair : TextKeys::SayDealt;
            break;
        case K::PowerupDealt:
            key = TextKeys::SayPowerupDealt;
            break;
        case K::Hint:
            // The hint arrives as a finished sentence, so it passes neither the key lookup nor
            // FillText.
            return f.text;
        case K::GameOver:
            key = TextKeys::SayGameOver;
            break;
        case K::Score:
            key = TextKeys::SayScore;
            break;
        case K::Undone:
            key = TextKeys::SayUndone;
            break;
    }
    // The places a sentence may have: a text puts in those it names. The score's digit groups
    // and a power-up's name are worked out only for the sentences that have them (the number
    // format is the device's, which costs a browser a moment to ask).
    const bool scored = f.kind == K::Score || f.kind == K::GameOver;
    const bool powered = f.kind == K::PowerupUsed || f.kind == K::PowerupDealt;
    // The whole list is built before FillText runs, whatever the text names. A merge of three
    // pieces has its count as a word, while three cleared cells are written "3".
    std::string out = FillText(
        Text(key), {{"level", std::to_string(f.level)},
                    {"second", std::to_string(f.second)},
                    {"result", std::to_string(f.result)},
                    {"row", Place(f.row)},
                    {"column", Place(f.column)},
                    {"count", f.kind == K::Merged ? Count(f.count) : std::to_string(f.count)},
                    {"score", scored ? Number(f.score) : std::string()},
                    {"powerup", powered ? PowerupKindName(f.powerup) : std::string()}});
    if (f.kind == K::GameOver && f.newBest)
        out += " " + Text(TextKeys::TxtNewBest);
    return out;
}

std::string Announcement(const MoveFacts& facts) {
    std::string out;
    for (const MoveFact& fact : facts) {
        std::string sentence = Sentence(fact);
        // Skipped before the space is added, so an empty hint leaves no double space between its
        // neighbours.
        if (sentence.empty())
            continue;
        if (!out.empty())
            out += ' ';
        out += sentence;
    }
    return out;
}

std::string CellName(int row, int column, int level) {
    if (level <= 0)
        return FillText(Text(TextKeys::SayCellEmpty),
                        {{"row", Place(row)}, {"column", Place(column)}});
    return FillText(
        Text(TextKeys::SayCell),
        {{"row", Place(row)}, {"column", Place(column)}, {"level", std::to_string(level)}});
}

std::string OfferName(int level, int second, int turn) {
    if (level <= 0)
        return Text(TextKeys::NameOfferNone);
    if (second <= 0)
        return FillText(Text(TextKeys::NameOffer), {{"level", std::to_string(level)}});
    // A turn other than 90, 180 or 270 is read as no turn.
    std::string_view turnKey = turn == 90    ? TextKeys::NameTurn90
                               : turn == 180 ? TextKeys::NameTurn180
                               : turn == 270 ? TextKeys::NameTurn270
                                             : TextKeys::NameTurn0;
    // The turn's text has a place for the level too and is filled on its own first, since FillText
    // would leave a "{level}" inside a put-in value as written.
    return FillText(Text(TextKeys::NameOfferPair),
                    {{"level", std::to_string(level)},
                     {"second", std::to_string(second)},
                     {"turn", FillText(Text(turnKey), {{"level", std::to_string(level)}})}});
}

std::string TrashName(int used) {
    return FillText(Text(TextKeys::NameTrash), {{"count", std::to_string(used)}});
}

std::string BombsName(int bombs) {
    return FillText(Text(TextKeys::NameBombs), {{"count", std::to_string(bombs)}});
}

std::string PowerupName(bool waiting, PowerupType kind) {
    if (!waiting)
        return Text(TextKeys::NamePowerupNone);
    return FillText(Text(TextKeys::NamePowerup), {{"powerup", PowerupKindName(kind)}});
}

std::string ScoreName(long long score) {
    return FillText(Text(TextKeys::NameScore), {{"score", Number(score)}});
}

std::string BestName(long long best) {
    return FillText(Text(TextKeys::NameBest), {{"score", Number(best)}});
}

}  // namespace Velmora::Tessaly
