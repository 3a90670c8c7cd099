#include "flow/announcements.h"

#include <initializer_list>
#include <utility>

#include "flow/text_keys.h"
#include "flow/ui_manager.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

namespace {

std::string Text(std::string_view key) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    const engine::Localization* texts = engine ? engine->services().localization : nullptr;
    return texts ? texts->GetText(key) : std::string(key);
}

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
    if (count >= 3 && count <= 9)
        return Text(kWords[count - 3]);
    return std::to_string(count);
}

}  // namespace

std::string FillText(std::string text,
                     std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) {
        const std::string mark = std::string("{") + name + "}";
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

std::string PowerupKindName(PowerupType kind) {
    switch (kind) {
        case PowerupType::ClearRow:
            return Text(TextKeys::SayClearRow);
        case PowerupType::ClearColumn:
            return Text(TextKeys::SayClearColumn);
        case PowerupType::ClearRowAndColumn:
            return Text(TextKeys::SayClearRowAndColumn);
        case PowerupType::Bomb:
            break;
    }
    return Text(TextKeys::SayBomb);
}

std::string Sentence(const MoveFact& f) {
    using K = MoveFact::Kind;
    switch (f.kind) {
        case K::Placed:
            return FillText(Text(TextKeys::SayPlaced), {{"level", std::to_string(f.level)},
                                                        {"row", Place(f.row)},
                                                        {"column", Place(f.column)}});
        case K::Refused:
            if (f.row < 0)
                return Text(TextKeys::SayRefused);
            return FillText(Text(TextKeys::SayRefusedAt),
                            {{"row", Place(f.row)}, {"column", Place(f.column)}});
        case K::Merged:
            return FillText(Text(f.result > 0 ? TextKeys::SayMerged : TextKeys::SayMergedTop),
                            {{"count", Count(f.count)},
                             {"level", std::to_string(f.level)},
                             {"result", std::to_string(f.result)}});
        case K::Cleared:
            if (f.count == 1)
                return Text(TextKeys::SayClearedOne);
            return FillText(Text(TextKeys::SayCleared), {{"count", std::to_string(f.count)}});
        case K::BombEarned:
            return Text(TextKeys::SayBombEarned);
        case K::PowerupUsed:
            return FillText(Text(TextKeys::SayPowerupUsed), {{"powerup", PowerupKindName(f.powerup)},
                                                             {"row", Place(f.row)},
                                                             {"column", Place(f.column)}});
        case K::Trashed:
            return Text(TextKeys::SayTrashed);
        case K::Dealt:
            if (f.second > 0)
                return FillText(Text(TextKeys::SayDealtPair), {{"level", std::to_string(f.level)},
                                                               {"second", std::to_string(f.second)}});
            return FillText(Text(TextKeys::SayDealt), {{"level", std::to_string(f.level)}});
        case K::PowerupDealt:
            return FillText(Text(TextKeys::SayPowerupDealt),
                            {{"powerup", PowerupKindName(f.powerup)}});
        case K::Hint:
            return f.text;
        case K::GameOver: {
            std::string out = FillText(Text(TextKeys::SayGameOver), {{"score", Number(f.score)}});
            if (f.newBest)
                out += " " + Text(TextKeys::TxtNewBest);
            return out;
        }
        case K::Score:
            return FillText(Text(TextKeys::SayScore), {{"score", Number(f.score)}});
        case K::Undone:
            return Text(TextKeys::SayUndone);
    }
    return {};
}

std::string Announcement(const MoveFacts& facts) {
    std::string out;
    for (const MoveFact& fact : facts) {
        std::string sentence = Sentence(fact);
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
    return FillText(Text(TextKeys::SayCell), {{"row", Place(row)},
                                              {"column", Place(column)},
                                              {"level", std::to_string(level)}});
}

std::string OfferName(int level, int second, int turn) {
    if (level <= 0)
        return Text(TextKeys::NameOfferNone);
    if (second <= 0)
        return FillText(Text(TextKeys::NameOffer), {{"level", std::to_string(level)}});
    std::string_view turnKey = turn == 90    ? TextKeys::NameTurn90
                               : turn == 180 ? TextKeys::NameTurn180
                               : turn == 270 ? TextKeys::NameTurn270
                                             : TextKeys::NameTurn0;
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
