// The trash and the bomb control through taps on their controls: 0 -> 5 -> 10 -> the video, the
// display of each state, and the bomb video offered only while the trash is empty.
#include <gtest/gtest.h>

#include "core/game_stats.h"
#include "core/sim_tags.h"
#include "platform/instance.h"
#include "services/rad.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

// Taps controls found by their id and compares the counter, meter and two pairs of labels that the
// ExtraManager keeps. A use throws the offered piece away and adds 5; at 10 a further tap asks for
// a video and leaves the piece alone. No video is ready in these tests, so an ask shows as a line
// in the log, with the mode telling which control asked. The counter is also set by hand, to reach
// a state without a reward.
class Trash : public GameFixture {
  protected:
    // The walk cannot stop early, so the test of found keeps the first match when two objects
    // share an id.
    engine::GameObject& Control(const std::string& id) {
        engine::GameObject* found = nullptr;
        engine->ForEachObject([&](engine::GameObject& obj) {
            if (auto* c = obj.GetComponent<ControlId>(); c && c->id == id && !found)
                found = &obj;
        });
        EXPECT_NE(found, nullptr) << "no control " << id;
        return *found;
    }
    void ExpectTrashShows(float meter, bool full, const char* name) {
        ExtraManager& x = extra();
        EXPECT_FLOAT_EQ(x.trash->value(), meter) << name;
        EXPECT_EQ(x.trashImg->activeSelf(), !full) << name;
        EXPECT_EQ(x.deleteTxt->activeSelf(), !full) << name;
        EXPECT_EQ(x.trashvideoImg->activeSelf(), full) << name;
        EXPECT_EQ(x.clearTxt->activeSelf(), full) << name;
    }
    static constexpr const char* kNotReady = "Reward based video ad is not ready yet";
};

TEST_F(Trash, TwoUsesThrowThePieceAwayAndTheThirdAsksForTheVideo) {
    ExpectTrashShows(0, false, "at start");
    // The meter is the counter over 10: 5 gives 0.5, and 10 gives 1.0, which also swaps the
    // labels.
    const struct {
        int trashNum;
        float meter;
        bool full;
    } steps[] = {{5, 0.5f, false}, {10, 1.0f, true}};
    for (const auto& step : steps) {
        // A Ref, not a plain pointer: it reads absent once the piece is gone, where a pointer
        // would dangle.
        engine::Ref<engine::GameObject> offered = &OfferSingle(PieceValue::levelThree).gameObject();
        Frames(1);
        Tap(Control("trash"));
        EXPECT_EQ(extra().trashNum, step.trashNum);
        ExpectTrashShows(step.meter, step.full, "after a use");
        EXPECT_TRUE(extra().tilePS->isPlaying());
        EXPECT_FALSE(offered) << "thrown away";
        Frames(2);
        EXPECT_NE(Offer(), nullptr) << "the next piece is dealt";
    }
    int score = GameStats::Instance().playerScore;
    engine::GameObject* offered = Offer();
    Tap(Control("trash"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kNotReady), 1);
    EXPECT_EQ(engine::Instance<Plus::RAD>()->mode, 0);
    EXPECT_EQ(Offer(), offered) << "nothing is thrown away";
    EXPECT_EQ(extra().trashNum, 10);
    EXPECT_EQ(GameStats::Instance().playerScore, score) << "throwing away earns nothing";

    // The trash reward empties it: two more uses.
    extra().trashNum = 0;
    extra().SetSlider(0);
    ExpectTrashShows(0, false, "after the reward");
    Tap(Control("trash"));
    EXPECT_EQ(extra().trashNum, 5);
}

TEST_F(Trash, WithNothingOnOfferTheTrashChangesNothing) {
    ASSERT_EQ(Offer(), nullptr);
    Tap(Control("trash"));  // the frame of the tap deals only after the input
    EXPECT_EQ(extra().trashNum, 0);
    EXPECT_FALSE(extra().tilePS->isPlaying());
    EXPECT_FALSE(extra().KillOneBox());
}

TEST_F(Trash, TheBombControlAsksForAVideoOnlyWhileTheTrashIsEmpty) {
    // Lets a piece be dealt first; with none on offer the tap would leave the counter at 0.
    Frames(2);
    Tap(Control("trash"));
    ASSERT_EQ(extra().trashNum, 5);
    Tap(Control("bomb"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kNotReady), 0);
    extra().trashNum = 0;
    Tap(Control("bomb"));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kNotReady), 1);
    // Both asks log the same text, so the mode tells them apart: 1 here, 0 for the trash.
    EXPECT_EQ(engine::Instance<Plus::RAD>()->mode, 1);
    EXPECT_EQ(extra().bombNum, 0) << "no video, no bomb";
}

}  // namespace
}  // namespace Velmora::Tessaly
