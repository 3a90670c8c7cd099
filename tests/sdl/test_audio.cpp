// Sound through SDL2_mixer: the MP3 files, sources on their channels, the music streamed,
// one-shots, missing clips and devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

// Each call makes a separate clip object. The checks ask the backend about sounds by name, so what
// counts here is the name and not which object carries it.
ClipRef Clip(const std::string& name) {
    return std::make_shared<AudioClip>(AudioClip{name, 0});
}

// The inherited set-up picks the dummy audio driver but leaves the device closed, so each test
// decides when, or whether, Open() comes before the first sound.
class AudioTest : public sdltest::SdlTest {
  protected:
    // Only prepares the source; nothing sounds until the test calls Play or PlayOneShot. The
    // object belongs to the engine, so the reference holds until the engine is torn down.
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
    // The one-shot brings its own clip and leaves the source's "MenuButton" set, which the later
    // Play() then starts.
    effects.PlayOneShot(Clip("MergeSmall"));
    EXPECT_TRUE(backend->audio().IsPlaying("casual_02_loop"));
    EXPECT_TRUE(backend->audio().IsPlaying("MergeSmall"));
    EXPECT_EQ(backend->audio().StreamedClip(), "casual_02_loop") << "the music is streamed";
    EXPECT_EQ(backend->audio().ChannelOf(music), -1) << "not decoded onto a channel";
    effects.Play();
    EXPECT_GE(backend->audio().ChannelOf(effects), 0);
    EXPECT_TRUE(backend->audio().IsPlaying("MenuButton"));
    EXPECT_TRUE(backend->audio().IsPlaying("casual_02_loop")) << "the music goes on";
    effects.Stop();
    EXPECT_FALSE(backend->audio().IsPlaying("MergeSmall")) << "a source's one-shots stop with it";
    EXPECT_TRUE(backend->audio().IsPlaying("casual_02_loop"));
    music.SetEnabled(false);
    EXPECT_FALSE(backend->audio().IsPlaying("casual_02_loop")) << "switching a source off stops it";
}

TEST_F(AudioTest, ASecondLoopWhileTheMusicStreamsTakesAChannelAndTheStreamIsFreedByStop) {
    ASSERT_TRUE(backend->audio().Open());
    AudioSource& music = Source("Music", "casual_02_loop", true);
    AudioSource& hum = Source("Hum", "MergeBig", true);
    music.Play();
    hum.Play();
    EXPECT_TRUE(backend->audio().IsPlaying("casual_02_loop"));
    EXPECT_TRUE(backend->audio().IsPlaying("MergeBig")) << "the second loop plays on a channel";
    EXPECT_GE(backend->audio().ChannelOf(hum), 0);
    music.SetVolume(0.25f);
    // SDL2_mixer keeps volumes as whole steps from 0 to 128. A quarter is exactly step 32, and the
    // tolerance of 0.01 is a little more than one step.
    EXPECT_NEAR(backend->audio().StreamVolume(), 0.25f, 0.01f)
        << "the source's volume is the stream's";
    music.Stop();
    EXPECT_FALSE(backend->audio().IsPlaying("casual_02_loop"));
    hum.Stop();
    // The source still loops, so with the music stopped its new clip can take the stream instead
    // of a channel.
    hum.clip = Clip("PowerUpBig");
    hum.Play();
    EXPECT_EQ(backend->audio().StreamedClip(), "PowerUpBig") << "a stopped stream is free again";
    // The music source, which never had a channel, reports -1; this one took channel 0 for
    // "MergeBig" and still holds it although its new clip is streamed.
    EXPECT_EQ(backend->audio().ChannelOf(hum), 0) << "the source keeps its own channel";
    EXPECT_FALSE(backend->audio().IsPlaying("MergeBig"));
}

TEST_F(AudioTest, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
    AudioSource& music = Source("Music", "casual_02_loop", true);
    music.Play();
    EXPECT_FALSE(backend->audio().IsPlaying("casual_02_loop"));
    ASSERT_TRUE(backend->audio().Open());
    // No frame runs in between, so opening the device must itself start the waiting music.
    EXPECT_TRUE(backend->audio().IsPlaying("casual_02_loop"));
}

TEST_F(AudioTest, AClipWithoutAFileOrWithADamagedOneGivesOneLogLine) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "tessaly-sounds";
    std::filesystem::create_directories(dir / "sounds");
    {
        // The inner block closes the file, so its bytes are on disk before any case reads it. The
        // text opens with "ID3", the mark of an MP3 tag, but no audio frames follow.
        std::ofstream bad(dir / "sounds" / "Damaged.mp3", std::ios::binary);
        bad << "ID3 this is no MP3 at all, only words where the frames should be";
    }
    struct Case {
        const char* clip;
        bool loop;
        std::filesystem::path dir;
        const char* said;
    };
    // Each fault is tried once and looping, since loops can be streamed while other sounds are
    // decoded onto channels. An empty dir stands for the folder of real sounds.
    for (const Case& c : {Case{"NoSuchClip", false, {}, "NoSuchClip.mp3"},
                          Case{"NoSuchMusic", true, {}, "NoSuchMusic.mp3"},
                          Case{"Damaged", false, dir / "sounds", "could not be read"},
                          Case{"Damaged", true, dir / "sounds", "could not be read"}}) {
        SCOPED_TRACE(std::string(c.clip) + (c.loop ? " looping" : " once"));
        // A new player for each case has no memory of earlier failures, so "Damaged" must be
        // reported again when it loops.
        engine::sdl::SdlAudio own(c.dir.empty() ? sdltest::AssetDir() / "sounds" : c.dir);
        ASSERT_TRUE(own.Open());
        // Capturing starts after Open(), so only lines about the clip are counted.
        LogCapture log;
        AudioSource& source = Source("Source", c.clip, c.loop);
        // The second try fails like the first but must add no line.
        for (int i = 0; i < 2; ++i) {
            if (c.loop)
                own.Play(source, *source.clip, false);
            else
                own.Play(source, *Clip(c.clip), true);
        }
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(c.said));
        EXPECT_FALSE(own.IsPlaying(c.clip));
        EXPECT_EQ(own.ClipLength(c.clip), 0.0f);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, NoSoundDeviceGivesOneLogLineAndASilentGame) {
    // This replaces the dummy driver chosen in the set-up and must come before the first Open().
    // The next test's set-up puts the dummy driver back.
    setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
    LogCapture log;
    EXPECT_FALSE(backend->audio().Open());
    EXPECT_FALSE(backend->audio().Open());
    AudioSource& music = Source("Music", "casual_02_loop", true);
    music.Play();
    music.PlayOneShot(Clip("MergeBig"));
    Frames(2);
    // One line covers both failed openings, the music, the one-shot and the two frames.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("No sound device"));
    EXPECT_FALSE(backend->audio().IsPlaying("casual_02_loop"));
    // Clip lengths still come from the files, so sources end when they would have.
    EXPECT_NEAR(backend->audio().ClipLength("MergeSmall"), 0.32, 0.01);
    EXPECT_NEAR(backend->audio().ClipLength("casual_02_loop"), 8.0, 0.01);
}

}  // namespace
