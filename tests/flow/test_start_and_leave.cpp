// Faults once found at the start of a run, on the way out of it and at the end of a game: stored
// sound switches, Chinese devices, the store page in a browser, a game over during a top-level
// clearing and reminders from the main menu. One table, each case on a fresh scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/game_board.h"
#include "flow/game_over.h"
#include "flow/sound_manager.h"
#include "platform/audio.h"
#include "platform/instance.h"
#include "platform/localization.h"
#include "platform/settings.h"
#include "platform/system_services.h"
#include "services/rate_us_mangaer.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

// The desktop's system services as a browser has them: no store app to open.
class BrowserSystem final : public engine::SystemServices {
  public:
    // Only a reference is kept, so the wrapped services must outlive this object. Calls are passed
    // on to them, which is why pages opened through the wrapper still appear in their record.
    explicit BrowserSystem(engine::SystemServices& inner) : inner_(inner) {}
    std::string DeviceLanguage() const override { return inner_.DeviceLanguage(); }
    std::string DeviceUniqueIdentifier() override { return inner_.DeviceUniqueIdentifier(); }
    bool OpenURL(const std::string& url) override { return inner_.OpenURL(url); }
    bool SetClipboardText(const std::string& text) override {
        return inner_.SetClipboardText(text);
    }
    // This is the one answer that differs from the wrapped services; it sends the store button to
    // a web page.
    bool OpensStoreApp() const override { return false; }

  private:
    engine::SystemServices& inner_;
};

// Holds the helpers for a table of cases, each run on a newly built scene. The loop at the end
// resets the shared settings, lets the case arrange its own, calls SetUp and then runs its checks.
class StartAndLeave : public GameFixture {
  protected:
    // The engine may hold a plain pointer to browser, and this class's members are destroyed
    // before those of the base class. Dropping the engine here makes sure it goes first.
    void TearDown() override { engine.reset(); }
    engine::AudioSource& music() {
        return *engine::Instance<SoundManager>()->GetBackgroundMusicAudioSource();
    }
    engine::AudioSource& effects() {
        return *engine::Instance<SoundManager>()->GetUIAndOtherAudioSource();
    }
    std::string Faces(const char* name) {
        bool on = Object(std::string(name) + "On").activeSelf();
        bool off = Object(std::string(name) + "Off").activeSelf();
        return on && off ? "both" : on ? "on" : off ? "off" : "none";
    }
    // Counts by channel and not by clip, so a sound of any name on that channel is noticed.
    int Heard(const char* source) {
        int n = 0;
        for (const auto& s : audio().played())
            n += s.source == source;
        return n;
    }
    std::unique_ptr<BrowserSystem> browser;
};

// Each case has a step that runs before SetUp and one that runs after it. A failed ASSERT in a
// check leaves only that lambda, so the remaining cases still run.
TEST_F(StartAndLeave, EachFaultStaysMended) {
    struct Case {
        const char* name;
        std::function<void()> arrange;  // before the scene loads
        std::function<void()> check;
    } cases[] = {
        {"stored switches off silence both channels from the start",
         [this] {
             this->beforeLoad = [](engine::Engine& e) {
                 e.prefs().SetInt("Music", 0);
                 e.prefs().SetInt("Sound", 0);
             };
         },
         [this] {
             EXPECT_FALSE(this->music().enabled());
             EXPECT_FALSE(this->effects().enabled());
             // Dropping the offer on a tile is an action that would normally be heard, which gives
             // the silence below something to prove.
             this->DragObject(*this->Offer(), this->TileCentre(2, 2));
             this->Seconds(1);
             EXPECT_EQ(this->Heard("BackgroundMusic"), 0);
             EXPECT_EQ(this->Heard("UIAndOtherSounds"), 0) << "no drop sound";
             this->Click("options");
             EXPECT_EQ(this->Faces("Music"), "off");
             EXPECT_EQ(this->Faces("Sound"), "off");
         }},
        {"a fresh install's faces show what plays, and the first switch turns it off", [] {},
         [this] {
             ASSERT_TRUE(this->music().enabled());
             EXPECT_EQ(this->Heard("BackgroundMusic"), 1);
             this->Click("options");
             EXPECT_EQ(this->Faces("Music"), "on");
             EXPECT_EQ(this->Faces("Sound"), "on");
             this->Click("music");
             EXPECT_FALSE(this->music().enabled());
             // The key was missing before, so a 0 here shows that the first click counted the
             // missing value as on.
             EXPECT_EQ(this->engine->prefs().GetInt("Music", -1), 0);
         }},
        {"a simplified Chinese device starts in Chinese",
         [this] {
             // This replaces the English locale the loop sets just before it calls the step.
             this->locale = {{"LANG", "zh_CN.UTF-8"}};
         },
         [this] {
             EXPECT_EQ(this->engine->prefs().GetString("userlanguage"), "Chinese");
             EXPECT_EQ(this->texts->CurrentLanguage(), "Chinese");
         }},
        {"a traditional Chinese device starts in traditional Chinese",
         [this] {
             this->locale = {{"LANG", "zh_TW.UTF-8"}};
         },
         [this] {
             EXPECT_EQ(this->engine->prefs().GetString("userlanguage"), "ChineseTW");
             EXPECT_EQ(this->texts->CurrentLanguage(), "ChineseTW");
         }},
        {"the browser's store button opens the store's web page",
         [this] {
             // The wrapper is put in place before the scene loads, so the scene starts with it.
             // The engine receives a plain pointer, and the browser member keeps the object alive.
             this->beforeLoad = [this](engine::Engine& e) {
                 this->browser = std::make_unique<BrowserSystem>(*this->system);
                 e.services().system = this->browser.get();
             };
         },
         [this] {
             this->Click("options");
             this->Click("rate");
             this->Seconds(0.4);
             this->Click("rate-store");
             const engine::Settings& s = engine::Settings::Game();
             // Exactly one page may be opened, its address being the store's link followed
             // directly by the package name.
             EXPECT_EQ(this->system->openedUrls(),
                       std::vector<std::string>{s.Get(engine::setting::kStoreWebPageLink) +
                                                s.Get(engine::setting::kAndroidPackage)});
             EXPECT_EQ(this->system->openedUrls().front().rfind("https://", 0), 0u);
             EXPECT_EQ(this->engine->prefs().GetInt("AutoShowRate"), 1);
         }},
        {"a board filled while a top-level clearing waits is not over", [] {},
         [this] {
             // Apart from the three sevens, no more than two equal pieces touch, so the sevens are
             // the only group of three. Once they have slid into one cell, the two cells they left
             // are free.
             this->PlaceBoard({"77712", "21212", "12121", "21212", "12121"});
             this->board().MatchAndClear();
             this->Seconds(0.5);  // the sevens have slid together; the clearing comes at 0.75 s
             // These two pieces fill the freed cells with values that match no neighbour, so the
             // board is full while the clearing is still pending.
             this->PlacePiece(0, 0, PieceValue::levelThree, 40);
             this->PlacePiece(0, 1, PieceValue::levelFour, 41);
             ASSERT_TRUE(this->board().isGameOver()) << "the board is full";
             // This is the moment at which a full board could end the game; the waiting clearing
             // must hold that back.
             this->board().MatchAndClear();
             EXPECT_FALSE(engine::Instance<GameOver>()->gameIsOver);
             // Another half second brings the total to 1.0, past the clearing at 0.75, so the
             // board has room again and no clearing is left waiting.
             this->Seconds(0.5);
             EXPECT_FALSE(engine::Instance<GameOver>()->gameIsOver);
             EXPECT_FALSE(this->Object("GameOverPanel").activeSelf());
             EXPECT_FALSE(this->board().isGameOver());
             EXPECT_EQ(this->board().TopLevelClearingsPending(), 0);
         }},
        {"going to the background from the main menu schedules the reminders", [] {},
         [this] {
             this->Click("options");
             this->Click("main-menu");
             this->Frames(1);
             ASSERT_EQ(this->engine->sceneName(), "MainMenu");
             // Pausing from the menu, where no game is running, must still schedule the eight
             // reminders, and resuming must take them back.
             this->engine->SetApplicationPaused(true);
             EXPECT_EQ(this->notifications->Pending().size(), 8u);
             this->engine->SetApplicationPaused(false);
             EXPECT_TRUE(this->notifications->Pending().empty());
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure message, since the checks themselves do not say
        // which case they belong to.
        SCOPED_TRACE(c.name);
        locale = {{"LANG", "en_US.UTF-8"}};
        beforeLoad = nullptr;
        // A new store for each case keeps reminders from an earlier one out of the counts.
        notificationStore = std::make_shared<engine::MemoryNotificationStore>();
        // The order matters: the defaults come first so that the case can override them, and SetUp
        // comes after because it builds the scene from them.
        c.arrange();
        SetUp();
        Frames(2);
        c.check();
    }
}

}  // namespace
}  // namespace Velmora::Tessaly
