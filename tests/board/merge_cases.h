// Boards and what their cascade leaves: the same table runs on the scene's board and on the
// plain rules. Pieces are stamped in reading order, so a group lands on its last piece in
// reading order.
#pragma once

#include <string>
#include <vector>

namespace Velmora::Tessaly {

struct GroupCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int points;
    int bombs = 0;
};

inline const std::vector<GroupCase>& GroupCases() {
    static const std::vector<GroupCase> cases = {
        {"PairStays", {"11...", "....."}, {"11...", "....."}, 0},
        {"StraightThree", {"111..", "....."}, {"..2..", "....."}, 30},
        {"BentThree", {"11...", ".1..."}, {".....", ".2..."}, 30},
        {"DiagonalsDoNotConnect",
         {"1....", ".1...", "..1..", "....."},
         {"1....", ".1...", "..1..", "....."},
         0},
        {"LevelsDoNotMix", {"112..", "2...."}, {"112..", "2...."}, 0},
        {"FiveLevelTwo", {"22...", "22...", "2...."}, {".....", ".....", "3...."}, 100},
        {"FourLevelThree", {"33...", "33..."}, {".....", ".4..."}, 120},
        {"LevelSixRisesToSeven", {"666.."}, {"..7.."}, 180},
        {"ChainIntoTheNextPass", {"111..", "..22."}, {".....", "...3."}, 30 + 60},
        {"LowestLevelFirst", {"444..", ".....", "222.."}, {"..5..", ".....", "..3.."}, 60 + 120},
        {"TopLevelClearsItsBlock",
         {"7771.", "1234.", "5...."},
         {".....", "1....", "5...."},
         140 + 10 + 20 + 30 + 40 + 70,
         1},
    };
    return cases;
}

}  // namespace Velmora::Tessaly
