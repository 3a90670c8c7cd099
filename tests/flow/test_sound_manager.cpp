// The audio component: clip look-up, the two channels, the delayed sound and survival.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/sound_manager.h"
#include "platform/audio.h"
#include "platform/instance.h"
#include "support/game_fixture.h"

namespace Velmora::Tessaly {
namespace {

// Calls the audio component directly and reads the record of played sounds to see what reached
// which channel. An effect is played once over the channel or becomes the channel's clip, while
// the music has a channel and a clip of its own. The tests clear the record first when they count
// new sounds; those that look at the music's start leave it as the scene made it. They also cover
// names not found, channels switched off, delays and a second load of the scene.
class Sound : public GameFixture {
  protected:
    SoundManager& sound() { return *engine::Instance<SoundManager>(); }
    engine::AudioSource& effects() { return *sound().GetUIAndOtherAudioSource(); }
    engine::AudioSource& music() { return *sound().GetBackgroundMusicAudioSource(); }
};

TEST_F(Sound, TheMusicStartsWithTheScene) {
    // The rate panel's closing sound plays at every start of the scene as well.
    std::vector<engine::PlayedSound> musicPlays;
    for (const engine::PlayedSound& s : audio().played())
        if (s.source == "BackgroundMusic")
            musicPlays.push_back(s);
    // The test stops here if the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(musicPlays.size(), 1u);
    const engine::PlayedSound& s = musicPlays[0];
    EXPECT_EQ(s.clip, "casual_02_loop");
    EXPECT_FALSE(s.oneShot);
    EXPECT_TRUE(music().loop);
}

// A one-shot sound is played over the channel and leaves its clip empty, while the other kind is
// set as the channel's clip and stays there afterwards.
TEST_F(Sound, EffectsPlayOnTheEffectsChannelOnceOrAsTheChannelsClip) {
    audio().Clear();
    sound().PlaySoundEffect("MergeSmall", true, 0);
    ASSERT_EQ(audio().played().size(), 1u);
    EXPECT_EQ(audio().played()[0].source, "UIAndOtherSounds");
    EXPECT_TRUE(audio().played()[0].oneShot);
    EXPECT_FALSE(effects().clip) << "a one-shot leaves the channel's clip alone";

    sound().PlaySoundEffect("MenuButton", false, 0);
    ASSERT_EQ(audio().played().size(), 2u);
    EXPECT_FALSE(audio().played()[1].oneShot);
    ASSERT_TRUE(effects().clip);
    EXPECT_EQ(effects().clip->name, "MenuButton");
}

TEST_F(Sound, AMissingClipLogsSoundWasNotFoundAndPlaysNothing) {
    audio().Clear();
    sound().PlaySoundEffect("Nope", true, 0);
    sound().PlaySoundEffect("mergesmall", true, 0);  // names match exactly
    EXPECT_EQ(Errors("Sound was not found"), 2);
    EXPECT_TRUE(audio().played().empty());
}

// The channel's switch is looked at before the name, so even an unknown sound logs no error. The
// second call has a delay of half a second, and the wait of a second gives it time to show up.
TEST_F(Sound, AnEffectsChannelThatIsOffPlaysAndLogsNothing) {
    audio().Clear();
    log.Clear();
    effects().SetEnabled(false);
    sound().PlaySoundEffect("MergeSmall", true, 0);
    sound().PlaySoundEffect("Nope", false, 0.5f);
    Seconds(1);
    EXPECT_TRUE(audio().played().empty());
    // Only the sound lines count: other services of the scene log as they start (the rewarded
    // videos finish loading within this second).
    EXPECT_EQ(Errors("Sound was not found"), 0);
}

// A request for the name the channel already holds replays that clip. This one is not in the
// component's list, so a look-up would have logged an error and played nothing.
TEST_F(Sound, TheChannelsOwnClipRestartsWithoutALookUp) {
    audio().Clear();
    auto custom = std::make_shared<engine::AudioClip>();
    custom->name = "NotInTheList";
    effects().clip = custom;
    sound().PlaySoundEffect("NotInTheList", false, 0);
    ASSERT_EQ(audio().played().size(), 1u);
    EXPECT_EQ(audio().played()[0].clip, "NotInTheList");
    EXPECT_FALSE(audio().played()[0].oneShot);
    EXPECT_EQ(Errors("Sound was not found"), 0);
}

TEST_F(Sound, ADelayedEffectPlaysAfterItsDelay) {
    audio().Clear();
    double start = Now();
    sound().PlaySoundEffect("PowerUpBig", true, 0.5f);
    // The delay of 0.5 seconds takes 30 frames of a sixtieth of a second: after 29 nothing may be
    // heard, and the next one brings the sound.
    Frames(29);
    EXPECT_TRUE(audio().played().empty());
    Frames(1);
    ASSERT_EQ(PlayTimes("PowerUpBig").size(), 1u);
    EXPECT_NEAR(PlayTimes("PowerUpBig")[0] - start, 0.5, 1e-4);
}

TEST_F(Sound, BackgroundMusicRestartsItsClipOrTakesAClipWhileOff) {
    audio().Clear();
    sound().PlayBackgroundMusic("anything");  // on, with a clip: restarts it, name not compared
    ASSERT_EQ(audio().played().size(), 1u);
    EXPECT_EQ(audio().played()[0].clip, "casual_02_loop");

    // With the channel on but empty, there is nothing to restart, so the name is looked up and its
    // absence logged.
    music().clip = nullptr;
    sound().PlayBackgroundMusic("Nope");
    EXPECT_EQ(Errors("Background music was not found"), 1);

    music().SetEnabled(false);
    sound().PlayBackgroundMusic("casual_02_loop");
    // The count is still the 1 from the restart above: neither the failed look-up nor the channel
    // that is off added a sound.
    EXPECT_EQ(audio().played().size(), 1u) << "an off channel only takes the clip";
    ASSERT_TRUE(music().clip);
    EXPECT_EQ(music().clip->name, "casual_02_loop");
}

TEST_F(Sound, ASecondInstanceRemovesItselfAndTheMusicGoesOnWithoutARestart) {
    SoundManager* first = engine::Instance<SoundManager>();
    Frames(10);
    // Loading the scene again brings a second component with it; the frame after it lets that one
    // go before the objects are counted.
    ASSERT_TRUE(engine->LoadSceneNow("GameScene"));
    Frames(1);
    EXPECT_EQ(engine::Instance<SoundManager>(), first);
    int managers = 0;
    // Instance gives back a single component and could not reveal a leftover, so the objects
    // themselves are counted.
    engine->ForEachObject([&](engine::GameObject& obj) {
        if (obj.GetComponent<SoundManager>())
            ++managers;
    });
    EXPECT_EQ(managers, 1);
    // The record was not cleared, so the one start counted is that of the first load.
    EXPECT_EQ(audio().Count("casual_02_loop"), 1);
}

}  // namespace
}  // namespace Velmora::Tessaly
