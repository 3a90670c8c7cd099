/*
 * Plays sources through SDL_mixer along two paths: one music stream for a looping clip, and a set
 * of channels for everything else. Each source has a Voice, found by its address and checked
 * against its life token, while channelOwner_ and channelClip_ record what was last started on
 * each channel. Before Open succeeds, Play only remembers a looping clip, and Open then starts it.
 * Files that cannot be used are logged once and stay silent afterwards.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/component.h"
#include "platform/log.h"
#include "platform/sdl/mp3_length.h"

namespace engine::sdl {

namespace {

// The sound libraries print their own complaints to stderr while probing for a device that is
// not there; the game reports the outcome in one line of its own instead.
class QuietStderr {
  public:
    QuietStderr() {
#if defined(__unix__)
        // Text buffered so far is flushed while stderr still leads to its real place.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        // dup2 gave stderr its own copy of the descriptor, so this one can go.
        if (null >= 0)
            close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        // What was buffered during the quiet time must go to /dev/null, so the flush comes before
        // stderr is restored.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    // -1 means that nothing was saved, and the destructor then restores nothing.
    int saved_ = -1;
};

// Channels 0..kOwn-1 carry the sources' own clips; the rest are shared by one-shots.
constexpr int kOwn = 8;
// With 8 of the 32 kept for sources, channels 8 to 31 are left for one-shots.
constexpr int kChannels = 32;
constexpr int kShotGroup = 1;

// MIX_MAX_VOLUME is 128, so 0.5 gives 64, 0.3 gives 38 (from 38.4), and 1.7 is clamped to 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A token that can still be locked is not enough: its alive flag must be set too.
bool Alive(const std::weak_ptr<Life>& life) {
    auto token = life.lock();
    return token && token->alive;
}
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path soundDir) : dir_(std::move(soundDir)) {}

// Playback halts before the music and chunks are freed, since the mixer reads from them while it
// plays; the device closes last.
SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    if (music_)
        Mix_FreeMusic(music_);
    for (auto& [name, clip] : clips_)
        if (clip.chunk)
            Mix_FreeChunk(clip.chunk);
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::Open() {
    // The device is tried once; later calls return the first outcome.
    if (triedOpen_)
        return open_;
    triedOpen_ = true;
    std::string failure;
    {
        // The inner scope ends before anything is logged, so stderr is back by then.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            failure = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (failure.empty() && (Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        Log::Info(std::string("SDL2_mixer decodes no MP3 (") + Mix_GetError() +
                  "); the game plays without sound");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (!failure.empty()) {
        Log::Info("No sound device (" + failure + "); the game plays without sound");
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kOwn);
    // The range includes both ends, hence kChannels - 1. The channels must be allocated before
    // they can be grouped.
    Mix_GroupChannels(kOwn, kChannels - 1, kShotGroup);
    channelOwner_.assign(kChannels, nullptr);
    channelClip_.assign(kChannels, {});
    // The music was asked for while the scene started; it begins now.
    for (auto& [source, voice] : voices_) {
        // The key is a bare pointer that may outlive its source, so the life is checked before
        // *source is used. PlayOwn may erase dead voices during this walk; the current one is
        // alive, and erasing from a std::map leaves other iterators valid.
        if (voice.pending.empty() || !Alive(voice.life))
            continue;
        std::string name = std::move(voice.pending);
        voice.pending.clear();
        PlayOwn(*source, voice, name, true);
    }
    return true;
}

std::filesystem::path SdlAudio::FileOf(const std::string& name) const {
    return dir_ / (name + ".mp3");
}

// True means the request is settled, even by a failure already logged. After a missing file, the
// next call returns false at the unstreamable_ check, and Load then finds the clip tried without a
// chunk and stays silent.
bool SdlAudio::StreamMusic(const AudioSource& source, Voice& voice, const std::string& name) {
    if (musicOwner_ && musicOwner_ != &source && Alive(musicLife_))
        return false;  // another source's music holds the stream
    if (unstreamable_.count(name))
        return false;
    // The same clip played again restarts from the file already open; another name closes that
    // file first.
    if (streamed_ != name || !music_) {
        StopMusic();
        std::filesystem::path file = FileOf(name);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            Log::Error("Sound file not found: " + file.string());
            unstreamable_[name] = true;
            clips_[name].tried = true;  // said once: the channel path stays silent too
            return true;
        }
        music_ = Mix_LoadMUS(file.string().c_str());
        if (!music_) {
            Log::Error("Sound file " + file.string() + " could not be read: " + Mix_GetError());
            unstreamable_[name] = true;
            clips_[name].tried = true;
            return true;
        }
        streamed_ = name;
    }
    musicOwner_ = &source;
    musicLife_ = voice.life;
    Mix_VolumeMusic(MixVolume(voice.volume));
    if (Mix_PlayMusic(music_, -1) != 0)
        Log::Error("Music " + name + " could not start: " + Mix_GetError());
    return true;
}

// Unlike Stop, this also closes the file, so the next music has to be loaded again. The stream
// halts before its music is freed.
void SdlAudio::StopMusic() {
    if (open_)
        Mix_HaltMusic();
    if (music_)
        Mix_FreeMusic(music_);
    music_ = nullptr;
    musicOwner_ = nullptr;
    musicLife_.reset();
    streamed_.clear();
}

void SdlAudio::PlayOwn(const AudioSource& source, Voice& voice, const std::string& name,
                       bool loop) {
    if (loop && StreamMusic(source, voice, name)) {
        // The source's earlier clip on a channel gives way to its music.
        if (voice.channel >= 0 && channelOwner_[voice.channel] == &source) {
            Mix_HaltChannel(voice.channel);
            channelOwner_[voice.channel] = nullptr;
            channelClip_[voice.channel].clear();
        }
        return;
    }
    // A source has one clip of its own at a time, so its music ends when the new clip goes to a
    // channel.
    if (musicOwner_ == &source)
        StopMusic();
    Clip& loaded = Load(name);
    if (!loaded.chunk)
        return;
    // A voice keeps its channel once it has one, so its next clip replaces the earlier one there.
    // If eight living sources hold all the own channels, the clip is not played.
    if (voice.channel < 0)
        voice.channel = FreeOwnChannel();
    if (voice.channel < 0)
        return;
    Mix_Volume(voice.channel, MixVolume(voice.volume));
    if (Mix_PlayChannel(voice.channel, loaded.chunk, loop ? -1 : 0) < 0)
        return;
    channelOwner_[voice.channel] = &source;
    channelClip_[voice.channel] = name;
}

SdlAudio::Clip& SdlAudio::Load(const std::string& name) {
    Clip& clip = clips_[name];
    // Without a device, tried stays unset, so the clip can still be loaded after Open.
    if (clip.tried || !open_)
        return clip;
    clip.tried = true;
    std::filesystem::path file = FileOf(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("Sound file not found: " + file.string());
        return clip;
    }
    clip.chunk = Mix_LoadWAV(file.string().c_str());
    if (!clip.chunk) {
        Log::Error("Sound file " + file.string() + " could not be read: " + Mix_GetError());
        return clip;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0)
        clip.length = static_cast<float>(clip.chunk->alen) /
                      (frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    return clip;
}

float SdlAudio::ClipLength(const std::string& name) {
    // Read from the file with or without a device (a silent game's clips end when they would
    // have), and without decoding the music into memory.
    auto [it, added] = lengths_.try_emplace(name, 0.0f);
    if (added)
        it->second = Mp3Length(FileOf(name));
    return it->second;
}

SdlAudio::Voice& SdlAudio::VoiceOf(const AudioSource& source) {
    auto [it, added] = voices_.try_emplace(&source);
    Voice& voice = it->second;
    // Starting afresh also drops the old channel number and pending clip, so nothing passes from a
    // dead source to its successor.
    if (added || !Alive(voice.life)) {
        // A new source, or a new one living where a removed one was.
        voice = Voice{};
        voice.life = source.lifeToken();
        voice.volume = source.volume();
    }
    return voice;
}

// Erases dead voices first, which frees their channels, then returns the lowest unused one: with 0
// and 2 held, that is 1. A living voice holds its channel even after its clip has ended.
int SdlAudio::FreeOwnChannel() {
    bool used[kOwn] = {};
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!Alive(it->second.life)) {
            it = voices_.erase(it);
            continue;
        }
        if (it->second.channel >= 0 && it->second.channel < kOwn)
            used[it->second.channel] = true;
        ++it;
    }
    for (int ch = 0; ch < kOwn; ++ch)
        if (!used[ch])
            return ch;
    return -1;
}

void SdlAudio::Play(const AudioSource& source, const AudioClip& clip, bool oneShot) {
    Voice& voice = VoiceOf(source);
    voice.volume = source.volume();
    if (!open_) {
        // Only a looping clip is worth starting late; a later request replaces an earlier one.
        if (!oneShot && source.loop)
            voice.pending = clip.name;
        return;
    }
    if (!oneShot) {
        PlayOwn(source, voice, clip.name, source.loop);
        return;
    }
    Clip& loaded = Load(clip.name);
    if (!loaded.chunk)
        return;
    // Takes an idle channel of the group, or else the one playing longest, whose sound is cut off
    // by the new one.
    int channel = Mix_GroupAvailable(kShotGroup);
    if (channel < 0)
        channel = Mix_GroupOldest(kShotGroup);
    if (channel < 0)
        return;
    Mix_Volume(channel, MixVolume(voice.volume));
    if (Mix_PlayChannel(channel, loaded.chunk, 0) < 0)
        return;
    // Recording the owner lets Stop and SetVolume reach one-shots too.
    channelOwner_[channel] = &source;
    channelClip_[channel] = clip.name;
}

void SdlAudio::Stop(const AudioSource& source) {
    // Done before the open_ check, so that a stop also cancels music still waiting for the device.
    if (auto it = voices_.find(&source); it != voices_.end())
        it->second.pending.clear();
    if (!open_)
        return;
    if (musicOwner_ == &source) {
        // The file stays open for the next play; the stream is free for any source.
        Mix_HaltMusic();
        musicOwner_ = nullptr;
        musicLife_.reset();
    }
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channelOwner_[ch] == &source) {
            Mix_HaltChannel(ch);
            channelOwner_[ch] = nullptr;
            channelClip_[ch].clear();
        }
    }
}

void SdlAudio::SetVolume(const AudioSource& source, float volume) {
    // Stored even without a device, because Open starts pending music at the voice's volume.
    VoiceOf(source).volume = volume;
    if (!open_)
        return;
    if (musicOwner_ == &source)
        Mix_VolumeMusic(MixVolume(volume));
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelOwner_[ch] == &source)
            Mix_Volume(ch, MixVolume(volume));
}

float SdlAudio::StreamVolume() const {
    // Passing -1 asks for the volume without changing it; 64 of 128 gives 0.5.
    return open_ ? static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME : 0.0f;
}

int SdlAudio::ChannelOf(const AudioSource& source) const {
    auto it = voices_.find(&source);
    return it == voices_.end() ? -1 : it->second.channel;
}

bool SdlAudio::IsPlaying(const std::string& clip) const {
    if (!open_)
        return false;
    // streamed_ keeps its name after Stop, because the file stays open, but musicLife_ is reset
    // there and so the clip no longer counts as playing.
    if (!streamed_.empty() && streamed_ == clip && Alive(musicLife_) && Mix_PlayingMusic())
        return true;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelClip_[ch] == clip && Mix_Playing(ch))
            return true;
    return false;
}

}  // namespace engine::sdl
