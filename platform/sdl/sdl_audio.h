// Sound for the desktop game through SDL2_mixer: MP3 clips, one channel per source, the music
// streamed from its file.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"

struct Mix_Chunk;
// Declared as SDL_mixer declares it (its tag is a reserved name): this header needs no SDL include.
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier)

namespace engine::sdl {

// Plays the engine's audio sources. Every source that plays its own clip gets a channel of its
// own (the music loops there); one-shots take any free channel, and the oldest one-shot gives way
// when all are busy. Clips are sounds/<name>.mp3, decoded on first use, except the first looping
// clip a source plays as its own (the music), which is streamed from its file rather than held
// whole. Without a sound device the game runs silent after one log line; nothing fails.
class SdlAudio final : public AudioOutput {
  public:
    explicit SdlAudio(std::filesystem::path soundDir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the sound device; false (with one log line) when there is none. Sources that asked
    // for a looping clip before the device opened start it now.
    bool Open();
    bool isOpen() const { return open_; }

    void Play(const AudioSource& source, const AudioClip& clip, bool oneShot) override;
    void Stop(const AudioSource& source) override;
    void SetVolume(const AudioSource& source, float volume) override;
    float ClipLength(const std::string& name) override;

    // The channel that plays this source's own clip, or -1 (for checks).
    int ChannelOf(const AudioSource& source) const;
    // True while some channel, or the music stream, plays the named clip.
    bool IsPlaying(const std::string& clip) const;
    // The clip streamed as music now, or "" (for checks).
    const std::string& StreamedClip() const { return streamed_; }
    // The music stream's volume, 0 to 1 (for checks).
    float StreamVolume() const;

  private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        float length = 0;
        bool tried = false;
    };
    struct Voice {
        std::weak_ptr<Life> life;  // the source's object; a dead source's channel is reused
        int channel = -1;
        float volume = 1;
        std::string pending;  // a looping clip asked for before the device opened
    };
    Clip& Load(const std::string& name);
    Voice& VoiceOf(const AudioSource& source);
    int FreeOwnChannel();
    std::filesystem::path FileOf(const std::string& name) const;
    // Streams the clip as this source's music when the stream is free (or already its own);
    // false leaves the clip to a channel.
    bool StreamMusic(const AudioSource& source, Voice& voice, const std::string& name);
    void StopMusic();
    // Starts a source's own clip on its channel, or as the music when it loops.
    void PlayOwn(const AudioSource& source, Voice& voice, const std::string& name, bool loop);

    std::filesystem::path dir_;
    bool open_ = false;
    bool triedOpen_ = false;
    std::map<std::string, Clip> clips_;
    std::map<std::string, float> lengths_;
    std::map<const AudioSource*, Voice> voices_;
    // For each channel, the source whose sound it plays (null: none) and what it plays.
    std::vector<const AudioSource*> channelOwner_;
    std::vector<std::string> channelClip_;
    // The streamed music: its file, the source it belongs to, and the clip's name.
    Mix_Music* music_ = nullptr;
    const AudioSource* musicOwner_ = nullptr;
    std::weak_ptr<Life> musicLife_;
    std::string streamed_;
    std::map<std::string, bool> unstreamable_;  // music files that failed to open (said once)
};

}  // namespace engine::sdl
