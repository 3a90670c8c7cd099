// Sound for the desktop game through SDL2_mixer: clips from WAV files, one channel per source.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"

struct Mix_Chunk;

namespace engine::sdl {

// Plays the engine's audio sources. Every source that plays its own clip gets a channel of its
// own (the music loops there); one-shots take any free channel, and the oldest one-shot gives way
// when all are busy. Clips are sounds/<name>.wav, loaded on first use. Without a sound device the
// game runs silent after one log line; nothing fails.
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
    // True while some channel plays the named clip.
    bool IsPlaying(const std::string& clip) const;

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

    std::filesystem::path dir_;
    bool open_ = false;
    bool triedOpen_ = false;
    std::map<std::string, Clip> clips_;
    std::map<const AudioSource*, Voice> voices_;
    // For each channel, the source whose sound it plays (null: none) and what it plays.
    std::vector<const AudioSource*> channelOwner_;
    std::vector<std::string> channelClip_;
};

}  // namespace engine::sdl
