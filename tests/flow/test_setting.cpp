// The settings panel: the music and sound switches, their stored values and faces, and the
// ways out of the panel.
#include <gtest/gtest.h>

#include "core/game_session.h"
#include "core/game_stats.h"
#include "flow/setting.h"
#include "flow/sound_manager.h"
#include "platform/audio.h"
#include "platform/instance.h"
#include "platform/settings.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

// Drives the settings panel through its buttons and checks that the stored values, the two audio
// channels and the switches' faces change together. Open writes the starting values before the
// scene loads, builds the game anew and opens the panel, so each test begins with a known pair of
// switches. The two channels are linked: the music's volume depends on whether the effects are on.
// The last tests follow the panel's ways out to web pages, other panels, the main menu and a new
// game.
class SettingsPanel : public GameFixture {
  protected:
    // Starts over with the stored values (a missing one when negative) and opens the panel.
    void Open(int music, int sound) {
        beforeLoad = [=](engine::Engine& e) {
            // A negative value writes nothing, which differs from storing 0: a missing key means
            // on, 0 means off.
            if (music >= 0)
                e.prefs().SetInt("Music", music);
            if (sound >= 0)
                e.prefs().SetInt("Sound", sound);
        };
        SetUp();
        Click("options");
    }
    engine::AudioSource& music() {
        return *engine::Instance<SoundManager>()->GetBackgroundMusicAudioSource();
    }
    engine::AudioSource& effects() {
        return *engine::Instance<SoundManager>()->GetUIAndOtherAudioSource();
    }
    // The fallback of -1 keeps a missing key from looking like a switch that is off.
    int Stored(const char* key) { return engine->prefs().GetInt(key, -1); }
    // "on", "off", "both" or "none": which faces of the switch show.
    std::string Faces(const char* name) {
        // Each face is asked for its own active flag, so the answer does not depend on whether the
        // panel around it is open.
        bool on = Object(std::string(name) + "On").activeSelf();
        bool off = Object(std::string(name) + "Off").activeSelf();
        return on && off ? "both" : on ? "on" : off ? "off" : "none";
    }
    int MusicRestarts() {
        int n = 0;
        // The comparison adds 1 or 0, which counts the starts of the music clip on its own channel
        // and passes over other sounds.
        for (const auto& s : audio().played())
            n += s.source == "BackgroundMusic" && s.clip == "casual_02_loop";
        return n;
    }
};

TEST_F(SettingsPanel, TheFacesShowTheStoredValues) {
    struct Case {
        int music, sound;
        const char* musicFaces;
        const char* soundFaces;
    } cases[] = {
        {-1, -1, "on", "on"},  // a fresh install: the faces show the channels as they play
        {1, 0, "on", "off"},
        {0, 1, "off", "on"},
        {7, 1, "on", "on"},  // another value leaves the faces as the scene made them
    };
    for (const Case& c : cases) {
        Open(c.music, c.sound);
        EXPECT_EQ(Faces("Music"), c.musicFaces) << c.music;
        EXPECT_EQ(Faces("Sound"), c.soundFaces) << c.sound;
    }
}

// Switching the music on enables its channel, stores 1 and starts the clip once. The volume is
// full because there are no effects to leave room for, and the button's own click stays silent for
// the same reason.
TEST_F(SettingsPanel, TheMusicSwitchedOnWithTheEffectsOffPlaysAtFullVolumeFromTheStart) {
    Open(0, 0);
    audio().Clear();
    Click("music");
    EXPECT_EQ(Stored("Music"), 1);
    EXPECT_TRUE(music().enabled());
    EXPECT_FLOAT_EQ(music().volume(), 1.0f) << "the effects are off";
    EXPECT_EQ(MusicRestarts(), 1);
    EXPECT_EQ(audio().Count("MenuButton"), 0) << "the effects are off";
    EXPECT_EQ(Faces("Music"), "on");
    EXPECT_TRUE(log.Contains("Music was off"));

    Click("music");
    EXPECT_EQ(Stored("Music"), 0);
    EXPECT_FALSE(music().enabled());
    EXPECT_EQ(Faces("Music"), "off");
}

// The music's volume follows the effects switch at once: 0.3 with the effects on, 1.0 after they
// go off and 0.3 again when they return.
TEST_F(SettingsPanel, TheMusicPlaysLowWhileTheSoundEffectsAreOn) {
    Open(0, 1);
    Click("music");
    EXPECT_FLOAT_EQ(music().volume(), 0.3f);
    Click("sound");
    EXPECT_EQ(Stored("Sound"), 0);
    EXPECT_FALSE(effects().enabled());
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    EXPECT_EQ(Faces("Sound"), "off");
    audio().Clear();
    Click("sound");
    EXPECT_EQ(Stored("Sound"), 1);
    EXPECT_TRUE(effects().enabled());
    // Hearing this click means the channel is enabled before the click is played; in the opposite
    // order the switch would turn on in silence.
    EXPECT_EQ(audio().Count("MenuButton"), 1) << "the click is heard once the effects are on";
    EXPECT_FLOAT_EQ(music().volume(), 0.3f);
    EXPECT_EQ(Faces("Sound"), "on");
}

TEST_F(SettingsPanel, SoundSwitchesLeaveTheMusicAloneWhileItIsOff) {
    Open(0, 1);
    // A volume of 0.8 is neither of the two values the switches set, so a change made by either
    // click would show.
    music().SetVolume(0.8f);
    Click("sound");
    Click("sound");
    EXPECT_FLOAT_EQ(music().volume(), 0.8f);
}

// A stored 7 is on, so the first click must turn the channel off and store 0.
TEST_F(SettingsPanel, AnyStoredValueOtherThanZeroCountsAsOn) {
    Open(7, 7);
    Click("music");
    EXPECT_EQ(Stored("Music"), 0);
    EXPECT_FALSE(music().enabled());
    Click("sound");
    EXPECT_EQ(Stored("Sound"), 0);
    EXPECT_FALSE(effects().enabled());
    EXPECT_EQ(Faces("Music"), "off");
}

TEST_F(SettingsPanel, ThePanelLeadsToThePagesAndThePanels) {
    Open(1, 1);
    EXPECT_EQ(audio().Count("MenuButton"), 1) << "opening the options clicks";
    Click("web");
    Click("facebook");
    Click("twitter");
    const engine::Settings& s = engine::Settings::Game();
    // The whole list is compared, so the three buttons must each open one page, in the order they
    // were clicked.
    EXPECT_EQ(system->openedUrls(),
              (std::vector<std::string>{s.Get(engine::setting::kMakerWebPage),
                                        s.Get(engine::setting::kFacebookPage),
                                        s.Get(engine::setting::kTwitterPage)}));
    Click("language");
    EXPECT_EQ(Panels(), std::vector<std::string>{"language"});
    Click("language-close");
    // Closing the language panel does not return to the settings, so they are opened again for the
    // next button.
    Click("options");
    Click("rate");
    Seconds(0.4);
    EXPECT_EQ(Panels(), std::vector<std::string>{"rate"});
    EXPECT_FALSE(Object("NeverButton").activeSelf()) << "opened by hand: no never button";
    Click("rate-later");
    Seconds(0.4);
    EXPECT_TRUE(Panels().empty());
    Click("options");
    audio().Clear();
    Click("options-close");
    EXPECT_TRUE(Panels().empty());
    EXPECT_EQ(audio().Count("BackButton"), 1);
}

TEST_F(SettingsPanel, LeavingForTheMainMenuAndBackResumesTheGameAndAReloadStartsANewOne) {
    Open(1, 1);
    // The score is set directly so that its return from the main menu can be recognised: 90 must
    // be on the label once the game scene is back.
    GameStats::Instance().playerScore = 90;
    audio().Clear();
    Click("main-menu");
    Frames(1);
    ASSERT_EQ(engine->sceneName(), "MainMenu");
    EXPECT_FALSE(engine::Instance<GameSession>()) << "no game outside the game scene";
    EXPECT_EQ(Object("MenuTitle").GetComponent<engine::Text>()->text, "Tessaly");
    EXPECT_EQ(engine::Instance<SoundManager>()->gameObject().name, "SoundManager");
    EXPECT_EQ(MusicRestarts(), 0) << "the music goes on across scenes without a restart";
    Click("play");
    Frames(1);
    ASSERT_EQ(engine->sceneName(), "GameScene");
    EXPECT_EQ(Object("ScoreText").GetComponent<engine::Text>()->text, "90");

    // A score other than 0 is needed here, or the reset by the reload could not be seen.
    GameStats::Instance().playerScore = 40;
    Click("options");
    Click("reload");
    Frames(1);
    EXPECT_EQ(engine->sceneName(), "GameScene");
    EXPECT_EQ(GameStats::Instance().playerScore, 0);
    // The count stands at 1 after a trip to the main menu and one reload.
    EXPECT_EQ(engine->prefs().GetInt("ShowRate", 0), 1) << "a reload counts towards the prompt";
}

}  // namespace
}  // namespace Velmora::Tessaly
