// The animation of one merge on the virtual clock: slide, puff, sound, level rise, stars, and
// how the effects last. Frame k ends at t = k / 60 s after the merge began.
#include <gtest/gtest.h>

#include <string>

#include "core/game_stats.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using MergeTimeline = GameFixture;

// The waits are counted in frames so that an event is checked on both sides of its time. The
// counts add up to t: 14 + 1 frames make 15 / 60 = 0.25 s, where the puff starts, and the level
// rise follows 0.2 s and the stars 0.5 s after it. A frame added or dropped shifts the checks
// below it.
TEST_F(MergeTimeline, ThreeLevelOnePiecesFollowTheMergeTimes) {
    PlaceBoard({"111.."});
    engine::GameObject& receiving = tile(0, 2).gameObject();
    // This reference dies with the piece at the end of frame 16, so it is good up to t = 0.25 and
    // not later.
    GamePiece& slider = *tile(0, 0).gamePiece;
    double start = Now();
    board().MatchAndClear();
    EXPECT_TRUE(tile(0, 2).isMerging) << "merging from the call on";
    EXPECT_TRUE(board().AreTilesMerging());
    EXPECT_EQ(slider.gameObject().parent(), &receiving) << "absorbed pieces hang from the tile";
    EXPECT_TRUE(tile(0, 0).gamePiece) << "the tile keeps its reference";

    Frames(14);  // t = 0.233: the slide has arrived, nothing else yet
    // The slider now hangs from the receiving tile, so its position is relative to that tile and
    // zero means the centre.
    EXPECT_EQ(slider.transform().anchoredPosition, (engine::Vec2{0, 0}));
    EXPECT_EQ(CountChildrenWithPicture(receiving, "puff"), 0);
    EXPECT_EQ(audio().Count("MergeSmall"), 0);

    Frames(1);  // t = 0.25
    EXPECT_EQ(CountChildrenWithPicture(receiving, "puff"), 1);
    ASSERT_EQ(PlayTimes("MergeSmall").size(), 1u);
    EXPECT_NEAR(PlayTimes("MergeSmall")[0] - start, 0.25, 1e-4);
    EXPECT_TRUE(tile(0, 0).gamePiece);

    Frames(1);  // the first frame end after 0.25 destroys the absorbed pieces
    EXPECT_FALSE(tile(0, 0).gamePiece);
    EXPECT_FALSE(tile(0, 1).gamePiece);
    // 10 for the merge itself and 10 for each of the two absorbed level-one pieces; the receiving
    // piece adds nothing.
    EXPECT_EQ(GameStats::Instance().playerScore, 30);
    EXPECT_EQ(Object("ScoreText").GetComponent<engine::Text>()->text, "30");

    Frames(10);  // t = 0.433
    EXPECT_EQ(tile(0, 2).gamePiece->pieceValue, PieceValue::levelOne);
    EXPECT_TRUE(tile(0, 2).isMerging);
    Frames(1);  // t = 0.45
    EXPECT_EQ(tile(0, 2).gamePiece->pieceValue, PieceValue::levelTwo);
    EXPECT_EQ(tile(0, 2).gamePiece->gamePieceImage->sprite, "piece2");
    EXPECT_FALSE(tile(0, 2).isMerging);
    EXPECT_FALSE(board().AreTilesMerging());

    Frames(17);  // t = 0.733
    EXPECT_EQ(CountChildrenWithPicture(receiving, "stars_small"), 0);
    Frames(1);  // t = 0.75
    EXPECT_EQ(CountChildrenWithPicture(receiving, "stars_small"), 1);

    Frames(29);  // t = 1.233: the puff lasts 1 s
    EXPECT_EQ(CountChildrenWithPicture(receiving, "puff"), 1);
    Frames(1);
    EXPECT_EQ(CountChildrenWithPicture(receiving, "puff"), 0);
    Frames(149);  // t = 3.733: the stars last 3 s
    EXPECT_EQ(CountChildrenWithPicture(receiving, "stars_small"), 1);
    Frames(1);
    EXPECT_EQ(CountChildrenWithPicture(receiving, "stars_small"), 0);
    EXPECT_EQ(audio().Count("MergeSmall"), 1);
}

// The stars come after the level rise, so they fit the raised piece: 333 has become a four by then
// and gets medium stars, 666 a seven and gets large ones.
TEST_F(MergeTimeline, StarsAfterAMergeFollowTheNewLevel) {
    struct Case {
        const char* group;
        const char* stars;
    } cases[] = {{"111", "stars_small"},
                 {"333", "stars_medium"},
                 {"555", "stars_medium"},
                 {"666", "stars_large"},
                 {"777", "stars_large"}};
    for (const Case& c : cases) {
        // A fresh scene for each case: stars last 3 s, so those of 333 would still hang from (0,
        // 2) when 555 counts the same picture.
        SetUp();
        PlaceBoard({std::string(c.group) + ".."});
        board().MatchAndClear();
        Seconds(0.75);
        EXPECT_EQ(CountChildrenWithPicture(tile(0, 2).gameObject(), c.stars), 1) << c.group;
    }
}

TEST_F(MergeTimeline, StarEffectChoosesByTheTilesPieceAtTheMomentOfTheCall) {
    struct Case {
        char level;  // '.' for an empty tile
        const char* stars;
    } cases[] = {{'.', "stars_super"}, {'1', nullptr},        {'2', "stars_small"},
                 {'3', "stars_small"}, {'4', "stars_medium"}, {'6', "stars_medium"},
                 {'7', "stars_large"}};
    const char* all[] = {"stars_small", "stars_medium", "stars_large", "stars_super"};
    for (const Case& c : cases) {
        SetUp();
        PlaceBoard({std::string(1, c.level)});
        tile(0, 0).StarEffect();
        for (const char* stars : all) {
            // A null picture means no stars, and it is tested first because a std::string must not
            // be built from null. For '4' the four expectations are 0, 1, 0, 0, so an extra
            // picture fails as well as a missing one.
            int expected = c.stars && std::string(c.stars) == stars ? 1 : 0;
            EXPECT_EQ(CountChildrenWithPicture(tile(0, 0).gameObject(), stars), expected)
                << c.level << " " << stars;
        }
    }
}

TEST_F(MergeTimeline, AtFramesOfAThirdOfASecondTheSlideEndsAtOnceAndTheCallsKeepTheirTimes) {
    PlaceBoard({"111.."});
    // This frame sets the time step the slide starts with: 0.3 s covers the whole slide, which is
    // over by 0.233 s in the first test.
    engine->Frame(0.3f);  // the merge begins in a frame of 0.3 s
    GamePiece& slider = *tile(0, 0).gamePiece;
    board().MatchAndClear();
    EXPECT_EQ(slider.transform().anchoredPosition, (engine::Vec2{0, 0})) << "on the centre at once";

    engine->Frame(0.3f);  // t = 0.3
    EXPECT_FALSE(tile(0, 0).gamePiece) << "destroyed at the end of the next frame";
    EXPECT_FALSE(tile(0, 1).gamePiece);
    EXPECT_EQ(audio().Count("MergeSmall"), 1);
    EXPECT_EQ(CountChildrenWithPicture(tile(0, 2).gameObject(), "puff"), 1);
    EXPECT_EQ(tile(0, 2).gamePiece->pieceValue, PieceValue::levelOne);

    // A delayed call runs in the first frame that reaches its time. The puff ran by 0.3, so the
    // level rise is due by 0.5 and shows at 0.6, while the stars, due between 0.75 and 0.8, wait
    // for 0.9.
    engine->Frame(0.3f);  // t = 0.6: 0.2 s after the puff
    EXPECT_EQ(tile(0, 2).gamePiece->pieceValue, PieceValue::levelTwo);
    EXPECT_FALSE(tile(0, 2).isMerging);
    EXPECT_EQ(CountChildrenWithPicture(tile(0, 2).gameObject(), "stars_small"), 0);
    engine->Frame(0.3f);  // t = 0.9: 0.5 s after the puff
    EXPECT_EQ(CountChildrenWithPicture(tile(0, 2).gameObject(), "stars_small"), 1);
    EXPECT_EQ(GameStats::Instance().playerScore, 30);
}

}  // namespace
}  // namespace Velmora::Tessaly
