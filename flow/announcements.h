// The game in words, in the game's language: what a move did (for the page's live region and the
// desktop's spoken moves) and the names of the board's cells and the tools (for the page's mirror
// of the board). Texts come from data/i18n (the Say... and Name... keys); numbers are written as
// the score line writes them.
#pragma once

#include <string>

#include "core/move_facts.h"
#include "core/powerup_type.h"

namespace Velmora::Tessaly {

// The facts of a move as short sentences in their order, joined by spaces: "3 placed at row 2,
// column 4. Three 3s merged into a 4. Score 1,240." Empty for no facts.
std::string Announcement(const MoveFacts& facts);
// One fact's sentence.
std::string Sentence(const MoveFact& fact);

// "Row 2, column 4: level 3", or "Row 2, column 4: empty" for level 0 (row and column 0 to 4).
std::string CellName(int row, int column, int level);
// The piece on offer: a single level, or a pair (second > 0) with its turn (0, 90, 180, 270);
// level 0 for none.
std::string OfferName(int level, int second, int turn);
std::string TrashName(int used);
std::string BombsName(int bombs);
// The waiting power-up, or none.
std::string PowerupName(bool waiting, PowerupType kind);
std::string ScoreName(long long score);
std::string BestName(long long best);
// The power-up's own name ("Row clearer").
std::string PowerupKindName(PowerupType kind);

// A text key's text with every "{name}" of the pairs put in. Unknown names stay as written.
std::string FillText(std::string text,
                     std::initializer_list<std::pair<const char*, std::string>> values);

}  // namespace Velmora::Tessaly
