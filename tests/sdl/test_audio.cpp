// Sound through SDL2_mixer: sources on their channels, one-shots, missing clips and devices.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio.h"
#include "platform/log.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

// Every call builds a new clip object, so two calls with one name share the name but not the
// object.
ClipRef Clip(const std::string& name) {
    return std::make_shared<AudioClip>(AudioClip{name, 0});
}

// The fixture leaves the device unopened: each test calls Open itself, before or after it asks a
// source to play.
class AudioTest : public sdltest::SdlTest {
  protected:
    // The source comes back with nothing started. The engine owns the object, so the reference is
    // good only until TearDown resets the engine.
    AudioSource& Source(const std::string& name, const std::string& clip, bool loop) {
        GameObject& obj = engine->CreateObject(name);
        AudioSource& source = obj.AddComponent<AudioSource>();
        source.clip = Clip(clip);
        source.loop = loop;
        return source;
    }
};

TEST_F(AudioTest, SourcesPlayOnTheirOwnChannelsAndOneShotsBesideThem) {
    ASSERT_TRUE(backend->audio().Open());
    AudioSource& music = Source("Music", "casual_02_loop", true);
    AudioSource& effects = Source("Effects", "MenuButton", false);
    music.Play();
    effects.PlayOneShot(Clip("MergeSmall"));
    EXPECT_TRUE(backend->audio().IsPlaying("casual_02_loop"));
    EXPECT_TRUE(backend->audio().IsPlaying("MergeSmall"));
    // Taken while the music plays and checked to be 0 or more; otherwise the comparison below
    // could pass with the music on no channel at all.
    int channel = backend->audio().ChannelOf(music);
    EXPECT_GE(channel, 0);
    effects.Play();
    EXPECT_NE(backend->audio().ChannelOf(effects), channel);
    EXPECT_TRUE(backend->audio().IsPlaying("casual_02_loop")) << "the music goes on";
    // MergeSmall lasts about 0.32 seconds. A wait added before this point could let it end by
    // itself, and the next check would no longer prove anything about Stop.
    effects.Stop();
    EXPECT_FALSE(backend->audio().IsPlaying("MergeSmall")) << "a source's one-shots stop with it";
    EXPECT_TRUE(backend->audio().IsPlaying("casual_02_loop"));
    music.SetEnabled(false);
    EXPECT_FALSE(backend->audio().IsPlaying("casual_02_loop")) << "switching a source off stops it";
}

TEST_F(AudioTest, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
    AudioSource& music = Source("Music", "casual_02_loop", true);
    music.Play();
    EXPECT_FALSE(backend->audio().IsPlaying("casual_02_loop"));
    // Play is not called again, so the earlier request has to outlast the closed device.
    ASSERT_TRUE(backend->audio().Open());
    EXPECT_TRUE(backend->audio().IsPlaying("casual_02_loop"));
}

TEST_F(AudioTest, AClipWithoutAFileGivesOneLogLine) {
    ASSERT_TRUE(backend->audio().Open());
    // Capturing starts after Open, so only lines logged from here on count towards the one
    // expected.
    LogCapture log;
    AudioSource& effects = Source("Effects", "MenuButton", false);
    effects.PlayOneShot(Clip("NoSuchClip"));
    // This is a different clip object with the same name, so the single line must hold per name,
    // not per object.
    effects.PlayOneShot(Clip("NoSuchClip"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("NoSuchClip.wav"));
    EXPECT_FALSE(backend->audio().IsPlaying("NoSuchClip"));
}

TEST_F(AudioTest, NoSoundDeviceGivesOneLogLineAndASilentGame) {
    // SetUp has already chosen the dummy driver, so this must overwrite it before Open. The next
    // test's SetUp puts the dummy back.
    setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
    LogCapture log;
    EXPECT_FALSE(backend->audio().Open());
    EXPECT_FALSE(backend->audio().Open());
    AudioSource& music = Source("Music", "casual_02_loop", true);
    music.Play();
    music.PlayOneShot(Clip("MergeBig"));
    Frames(2);
    // One line covers both failed Opens, both play requests and the two frames.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("No sound device"));
    EXPECT_FALSE(backend->audio().IsPlaying("casual_02_loop"));
    // Clip lengths still come from the files, so sources end when they would have.
    EXPECT_NEAR(backend->audio().ClipLength("MergeSmall"), 0.32, 0.01);
    EXPECT_NEAR(backend->audio().ClipLength("casual_02_loop"), 8.0, 0.01);
}

}  // namespace
