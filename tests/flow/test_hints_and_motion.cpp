// The first-game hints through the real scene, the tools' pulse on a nearly full board, and
// reduced motion, which leaves the effects out and the rules' timeline as it was.
#include <gtest/gtest.h>

#include <functional>

#include "core/game_stats.h"
#include "core/motion.h"
#include "flow/hints.h"
#include "platform/instance.h"
#include "platform/prefs.h"
#include "platform/rect_transform.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

class FirstGame : public GameFixture {
  protected:
    // Starts with every hint seen but the one given (-1: a new install).
    void StartWith(int unseen) {
        beforeLoad = [unseen](engine::Engine& e) {
            if (unseen >= 0)
                e.prefs().SetInt(Hints::kSeenKey, ((1 << Hints::kCount) - 1) & ~(1 << unseen));
        };
        SetUp();
        Seconds(0.5);
    }
    const char* Hint() const { return engine::Instance<Hints>()->ShowingName(); }
    int Seen() { return engine->prefs().GetInt(Hints::kSeenKey, 0); }
};

TEST_F(FirstGame, ANewInstallShowsOneHintAtATimeThatNeverBlocksInput) {
    StartWith(-1);
    ASSERT_STREQ(Hint(), "drag");
    engine::GameObject& bubble = Object("HintBubble");
    EXPECT_EQ(Object("HintText").GetComponent<engine::Text>()->text, texts->GetText("HintDrag"));
    engine::GameObject* beneath = engine->input().Raycast(CenterOf(bubble));
    EXPECT_TRUE(!beneath || !beneath->IsSelfOrDescendantOf(&bubble)) << "the bubble takes no taps";
    Click("options");  // covered by nothing: the fixture checks what the tap hits
    EXPECT_EQ(Hint(), nullptr) << "the tap dismissed it as well";
    EXPECT_EQ(Panels(), std::vector<std::string>{"settings"});
    EXPECT_EQ(Seen(), 1 << Hints::Drag);
    Seconds(2);
    EXPECT_EQ(Hint(), nullptr) << "not over an open panel";
    Click("options-close");
    Seconds(1);
    ASSERT_EQ(Hint(), nullptr) << "drag was seen and nothing else applies on an empty board";

    // The drop goes through while a hint shows; the next one waits its turn.
    DragObject(*Offer(), TileCentre(2, 2));
    Seconds(1);
    EXPECT_STREQ(Hint(), "merge");
    Tap(bubble);
    EXPECT_EQ(Hint(), nullptr);
    EXPECT_EQ(Seen(), (1 << Hints::Drag) | (1 << Hints::Merge));

    // "How to play" brings them back, the first where it applies.
    Click("options");
    Click("how-to-play");
    EXPECT_EQ(Panels(), std::vector<std::string>{"rules"}) << "the rules screen";
    Seconds(1);
    EXPECT_EQ(Hint(), nullptr) << "not under the rules screen";
    Click("rules-next");
    Click("rules-close");
    Seconds(1);
    EXPECT_STREQ(Hint(), "drag");
}

TEST_F(FirstGame, EachHintShowsWhereItAppliesAndGoesOnceDone) {
    struct Case {
        Hints::Kind kind;
        std::function<void()> arrange;  // makes the hint apply
        std::function<void()> act;      // does what it says, without a tap of its own
    } cases[] = {
        {Hints::Drag, [] {},
         [this] { this->PutOnTile(*this->Offer()->GetComponent<GamePiece>(), 0, 0, 1); }},
        {Hints::Merge, [this] { this->PlaceBoard({"11"}); },
         [this] {
             this->PlacePiece(0, 2, PieceValue::levelOne, 9);
             this->board().MatchAndClear();
         }},
        {Hints::Turn, [this] { this->OfferPair(PieceValue::levelOne, PieceValue::levelTwo); },
         [this] { this->Offer()->transform().localEulerAngles.z = 90; }},
        {Hints::Trash,
         [this] {
             this->PlaceBoard({"12121", "21212"});
         },
         [this] { this->extra().trashNum = 5; }},
        {Hints::Bomb, [this] { this->extra().AddBomb(); },
         [] { GameStats::Instance().RecordToolUsed(true); }},
        {Hints::Sevens, [this] { this->PlaceBoard({"7"}); }, [this] { this->extra().AddBomb(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hints::kNames[c.kind]);
        StartWith(c.kind);
        if (c.kind != Hints::Drag) {
            EXPECT_EQ(Hint(), nullptr) << "it does not apply yet";
            c.arrange();
            Seconds(0.2);
        }
        ASSERT_STREQ(Hint(), Hints::kNames[c.kind]);
        c.act();
        Frames(2);
        EXPECT_EQ(Hint(), nullptr);
        EXPECT_EQ(Seen(), (1 << Hints::kCount) - 1);
        Seconds(1);
        EXPECT_EQ(Hint(), nullptr) << "a seen hint does not come back";
    }
}

TEST_F(FirstGame, WaitingToolsPulseOnANearlyFullBoardUnlessMotionIsReduced) {
    for (bool reduced : {false, true}) {
        StartWith(Hints::kCount);  // every hint seen
        SetReducedMotion(reduced);
        extra().AddBomb();
        engine::GameObject& bomb = *extra().holder->GetChild(0);
        PlaceBoard({"12121", "21212", "12121", "21212", "121.."});
        float low = 2, high = 0;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            low = std::min(low, bomb.transform().localScale.x);
            high = std::max(high, bomb.transform().localScale.x);
        }
        if (reduced) {
            EXPECT_EQ(low, 1.0f);
            EXPECT_EQ(high, 1.0f);
        } else {
            EXPECT_LT(low, 0.95f);
            EXPECT_GT(high, 1.05f);
            tile(0, 0).gamePiece->DestroyPiece();  // a third empty tile: the pulse stops
            Frames(2);
            EXPECT_EQ(bomb.transform().localScale.x, 1.0f);
        }
    }
}

TEST_F(FirstGame, ReducedMotionLeavesTheEffectsOutAndKeepsTheMergesFrames) {
    struct Frame {
        int score;
        int level;
        bool merging;
        bool operator==(const Frame&) const = default;
    };
    std::vector<Frame> timeline[2];
    int effects[2] = {0, 0};
    for (int reduced : {0, 1}) {
        StartWith(Hints::kCount);
        SetReducedMotion(reduced == 1);
        PlaceBoard({"111"});
        board().MatchAndClear();
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            Tile& receiving = tile(0, 2);
            timeline[reduced].push_back(
                {GameStats::Instance().playerScore,
                 receiving.gamePiece ? LevelNumber(receiving.gamePiece->pieceValue) : 0,
                 receiving.isMerging});
            effects[reduced] += CountChildrenWithPicture(receiving.gameObject(), "puff") +
                                CountChildrenWithPicture(receiving.gameObject(), "stars_small");
        }
    }
    EXPECT_EQ(timeline[0], timeline[1]);
    EXPECT_GT(effects[0], 0);
    EXPECT_EQ(effects[1], 0);
    // The credited frame: the score reaches the merge's 30 points on the same frame.
    auto credited = [](const std::vector<Frame>& t) {
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].score == 30)
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(credited(timeline[0]), 0);
    EXPECT_EQ(credited(timeline[0]), credited(timeline[1]));
}

TEST_F(FirstGame, TheSwitchIsStoredAndPanelsOpenWithoutASlide) {
    StartWith(Hints::kCount);
    EXPECT_FALSE(ReducedMotion()) << "off on the desktop";
    Click("options");
    EXPECT_TRUE(Object("ReducedMotionOff").activeSelf());
    Click("reduced-motion");
    EXPECT_EQ(engine->prefs().GetInt("ReducedMotion", -1), 1);
    EXPECT_TRUE(Object("ReducedMotionOn").activeSelf());
    EXPECT_FALSE(Object("ReducedMotionOff").activeSelf());
    Click("options-close");
    Click("options");
    Click("rate");
    Frames(1);
    EXPECT_EQ(Object("RatePanelWindow").transform().anchoredPosition.x, 0) << "no slide";
}

}  // namespace
}  // namespace Velmora::Tessaly

namespace Velmora::Tessaly {
namespace {

using HintsAndCovers = GameFixture;

// A hint never lies under a card or panel: it waits hidden while the video plays, and the tap
// that closes the video does not dismiss it unread.
TEST_F(HintsAndCovers, AHintWaitsUnderTheVideoCardAndShowsOnceItIsGone) {
    beforeLoad = [](engine::Engine& e) {
        e.prefs().SetInt(Hints::kSeenKey, ((1 << Hints::kCount) - 1) & ~(1 << Hints::Bomb));
    };
    SetUp();
    Seconds(1.1);  // the videos have loaded
    Click("bomb-video");
    Frames(1);
    ASSERT_TRUE(ads->showing());
    Seconds(5.2);  // the video has given its bomb: the bomb hint applies now
    Hints& hints = *engine::Instance<Hints>();
    EXPECT_FALSE(Object("HintBubble").activeSelf()) << "no hint under the card";
    Click("ad-close");
    Seconds(1);
    ASSERT_STREQ(hints.ShowingName(), "bomb") << "the close tap was the card's";
    EXPECT_TRUE(Object("HintBubble").activeSelf());
}

// Keys dismiss a hint as a tap does, and a game over ends the hint of that game.
TEST_F(HintsAndCovers, AKeyDismissesTheHintAndAGameOverEndsIt) {
    SetUp();
    Seconds(0.5);
    Hints& hints = *engine::Instance<Hints>();
    ASSERT_STREQ(hints.ShowingName(), "drag");
    engine->input().QueueKey("ArrowUp");
    Frames(2);
    EXPECT_EQ(hints.ShowingName(), nullptr) << "a key dismissed it";

    PlaceBoard({"1"});
    Seconds(1);
    ASSERT_STREQ(hints.ShowingName(), "merge");
    PlaceBoard({"12121", "21212", "12121", "21212", "12121"});
    board().MatchAndClear();
    Frames(2);
    EXPECT_EQ(hints.ShowingName(), nullptr) << "the game over ended it";
    EXPECT_FALSE(Object("HintBubble").activeSelf());
}

// The faded bomb does nothing (the video comes only while the trash is empty); a tap on it says
// why, once, without storing anything, and the next tap takes the explanation away.
TEST_F(HintsAndCovers, TheFadedBombSaysWhyWhenTapped) {
    beforeLoad = [](engine::Engine& e) { Hints::MarkAllSeen(e.prefs()); };
    SetUp();
    Seconds(1.1);
    Click("trash");
    Frames(2);
    ASSERT_EQ(extra().trashNum, 5);
    const int seen = engine->prefs().GetInt(Hints::kSeenKey, 0);
    Click("bomb");
    Frames(2);
    Hints& hints = *engine::Instance<Hints>();
    EXPECT_EQ(hints.Explaining(), "HintBombDim");
    EXPECT_TRUE(Object("HintBubble").activeSelf());
    EXPECT_EQ(Object("HintText").GetComponent<engine::Text>()->text, texts->GetText("HintBombDim"));
    EXPECT_FALSE(ads->showing()) << "the rule stands: no video";
    Tap(Object("OptionsButton"));
    Frames(1);
    EXPECT_EQ(hints.Explaining(), "") << "the next tap took it away";
    EXPECT_EQ(engine->prefs().GetInt(Hints::kSeenKey, 0), seen);
}

}  // namespace
}  // namespace Velmora::Tessaly
