// The score of a game, as a plain value.
#include <gtest/gtest.h>

#include "core/game_stats.h"

namespace Velmora::Tessaly {
namespace {

TEST(GameStats, CountsInTensPrintsAndResets) {
    GameStats stats;
    stats.IncrementPlayerScore(3);
    EXPECT_EQ(stats.playerScore, 30);
    stats.IncrementPlayerScore(9);
    EXPECT_EQ(stats.GetPlayerScore(), 120);
    EXPECT_EQ(stats.PrintGameStats(), "PlayerScore: 120\n");
    stats.ResetPlayerScore();
    EXPECT_EQ(stats.GetPlayerScore(), 0);
    EXPECT_EQ(stats.PrintGameStats(), "PlayerScore: 0\n");
}

}  // namespace
}  // namespace Velmora::Tessaly
