// Reminders in the game scene: eight for every trip to the background, none once the game is
// back or starts again, with the texts of the language of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/localization.h"
#include "services/notification_config.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

using Plus::NotificationConfig;

// Sends the game to the background and back and looks at the reminders left in the schedule. A
// pause adds eight, and a return or a fresh start cancels what is pending. The texts are held by
// NotificationConfig for the length of a run, so a test that begins another run must call Forget
// or SetUp.
class Reminders : public GameFixture {
  protected:
    // Every run looks its texts up afresh.
    void SetUp() override {
        NotificationConfig::Forget();
        GameFixture::SetUp();
    }
    // The pending reminders in the order they were sent.
    std::vector<engine::StoredNotification> AsSent() const {
        auto all = notifications->PendingWithDue();
        // The order of sending is recovered from the ids, which grow with each reminder sent;
        // Pending gives the order of showing instead.
        std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.id < b.id; });
        return all;
    }
};

TEST_F(Reminders, ATripToTheBackgroundSendsEightInTheirOrderWithDelaysAndTexts) {
    engine->SetApplicationPaused(true);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnApplicationPause true"), 1);
    const std::string day3 = texts->GetText("Notice03"), day7 = texts->GetText("Notice04"),
                      lifeFull = texts->GetText("Notice01"), nextDay = texts->GetText("Notice02");
    // A key that comes back as its own text was not found, and the comparisons of messages below
    // would then prove little.
    ASSERT_NE(day3, "Notice03");
    // In seconds: 259200 is three days, 604800 seven days, 86400 one day and 4500 seventy-five
    // minutes. The second four repeat the texts in the same order with other delays.
    const struct {
        double delay;
        std::string message;
    } expected[] = {{259200, day3}, {604800, day7}, {4500, lifeFull},  {86400, nextDay},
                    {150000, day3}, {300000, day7}, {40000, lifeFull}, {20000, nextDay}};
    auto sent = AsSent();
    ASSERT_EQ(sent.size(), 8u);
    double now = notifications->Now();
    for (size_t i = 0; i < 8; ++i) {
        const engine::LocalNotification& n = sent[i].notification;
        EXPECT_EQ(n.delaySeconds, expected[i].delay) << "#" << i + 1;
        EXPECT_NEAR(sent[i].due - now, expected[i].delay, 1e-3) << "#" << i + 1;
        EXPECT_EQ(n.message, expected[i].message) << "#" << i + 1;
        EXPECT_EQ(n.title, texts->GetText("NoticeTitle")) << "#" << i + 1;
        EXPECT_EQ(n.smallIconColor, (engine::Color{1.0f, 0.3f, 0.15f, 1.0f})) << "#" << i + 1;
        EXPECT_EQ(n.smallIcon, "icon_0") << "#" << i + 1;
    }
    // Shown soonest first: #3, #8, #7, #4, #5, #1, #6, #2.
    std::vector<double> delays;
    for (auto& n : notifications->Pending())
        delays.push_back(n.delaySeconds);
    EXPECT_EQ(delays,
              (std::vector<double>{4500, 20000, 40000, 86400, 150000, 259200, 300000, 604800}));
}

TEST_F(Reminders, TwoTripsWithoutAReturnLeaveSixteen) {
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(true);
    // Only a return cancels, so the second pause adds its eight to the first.
    EXPECT_EQ(notifications->Pending().size(), 16u);
}

TEST_F(Reminders, ReturningAfterTenMinutesLeavesNone) {
    engine->SetApplicationPaused(true);
    deviceClock += 600;  // ten minutes away, the game suspended
    // A frame with the clock moved on would show whatever had come due. The earliest reminder
    // waits 4500 seconds, well past the 600 gone by.
    Frames(1);
    ASSERT_EQ(notifications->Pending().size(), 8u) << "nothing is due within ten minutes";
    engine->SetApplicationPaused(false);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnApplicationPause false"), 1);
    EXPECT_TRUE(notifications->Pending().empty());
    EXPECT_TRUE(notifications->shown().empty());
}

TEST_F(Reminders, AColdStartAfterClosingInTheBackgroundCancelsThemAtSceneLoad) {
    engine->SetApplicationPaused(true);
    ASSERT_EQ(notificationStore->All().size(), 8u);
    // Running SetUp a second time builds a new game over the same stored schedule.
    SetUp();  // the game was closed in the background; the schedule outlived it
    EXPECT_TRUE(notifications->Pending().empty());
}

TEST_F(Reminders, ALanguageChangeDuringARunShowsInTheRemindersOfTheNextRun) {
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    const std::string english = texts->GetText("Notice03");
    ASSERT_TRUE(texts->ChangeLanguage("French"));
    const std::string french = texts->GetText("Notice03");
    ASSERT_NE(english, french);
    engine->SetApplicationPaused(true);
    // The texts were looked up before the language changed and are kept until Forget, so this trip
    // still sends the English ones.
    EXPECT_EQ(AsSent()[0].notification.message, english);
    EXPECT_EQ(AsSent()[0].notification.title, NotificationConfig::NoticeTitle());

    NotificationConfig::Forget();  // the next run
    // The return removes the eight English reminders; otherwise the first entry by id would still
    // be one of them.
    engine->SetApplicationPaused(false);
    engine->SetApplicationPaused(true);
    EXPECT_EQ(AsSent()[0].notification.message, french);
}

}  // namespace
}  // namespace Velmora::Tessaly
