/*
 * Plays sources' clips on a fixed set of mixer channels and remembers which source and clip each
 * channel last started. Play looks up the source's Voice, loads the clip, picks a channel and
 * records it in channelOwner_ and channelClip_; Stop, SetVolume and IsPlaying search those two
 * tables. Until Open succeeds the tables are empty and no sound starts, so the methods that use
 * them check open_ first. A looping clip asked for in that time waits in its Voice, and Open
 * starts it.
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

namespace engine::sdl {

namespace {

// The sound libraries print their own complaints to stderr while probing for a device that is
// not there; the game reports the outcome in one line of its own instead.
class QuietStderr {
  public:
    // Points the process's stderr at /dev/null while the object lives. The flush comes first so
    // that text already buffered still reaches the real stderr; if the descriptor cannot be
    // duplicated, stderr is left as it is.
    QuietStderr() {
#if defined(__unix__)
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        // Flushes while /dev/null is still in place, so buffered complaints vanish instead of
        // appearing after the restore.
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
    int saved_ = -1;
};

// Channels 0..kOwn-1 carry the sources' own clips; the rest are shared by one-shots.
constexpr int kOwn = 8;
constexpr int kChannels = 32;
constexpr int kShotGroup = 1;

int MixVolume(float volume) {
    // The mixer counts volume from 0 to 128: 0.5 gives 64, and anything above 1 is held at 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool Alive(const std::weak_ptr<Life>& life) {
    auto token = life.lock();
    // A token that still exists is not enough; its alive flag must be set too.
    return token && token->alive;
}
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path soundDir) : dir_(std::move(soundDir)) {}

SdlAudio::~SdlAudio() {
    // Order matters: channels stop before their samples are freed, and the samples are freed
    // before the mixer closes.
    if (open_)
        Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        if (clip.chunk)
            Mix_FreeChunk(clip.chunk);
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::Open() {
    if (triedOpen_)
        return open_;
    // Only the first call tries the device; later calls return its outcome without a second log
    // line.
    triedOpen_ = true;
    std::string failure;
    {
        // The block ends before anything is logged, so stderr is back by then.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            failure = Mix_GetError();
            // Balances the successful start of the audio subsystem, which the destructor leaves
            // alone when open_ is false.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        Log::Info("No sound device (" + failure + "); the game plays without sound");
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kOwn);
    // Channels 8 to 31 form the group in which Play looks for a free or the oldest channel, so
    // one-shots never cut off a clip on channels 0 to 7.
    Mix_GroupChannels(kOwn, kChannels - 1, kShotGroup);
    channelOwner_.assign(kChannels, nullptr);
    channelClip_.assign(kChannels, {});
    // The music was asked for while the scene started; it begins now.
    for (auto& [source, voice] : voices_) {
        if (voice.pending.empty() || !Alive(voice.life))
            continue;
        std::string name = std::move(voice.pending);
        voice.pending.clear();
        Clip& clip = Load(name);
        if (!clip.chunk)
            continue;
        if (voice.channel < 0)
            voice.channel = FreeOwnChannel();
        // FreeOwnChannel may erase dead voices during this loop. That is fine for the iteration:
        // the current voice is alive, and erasing from a map leaves other iterators valid.
        if (voice.channel < 0)
            continue;
        Mix_Volume(voice.channel, MixVolume(voice.volume));
        Mix_PlayChannel(voice.channel, clip.chunk, -1);
        channelOwner_[voice.channel] = source;
        channelClip_[voice.channel] = name;
    }
    return true;
}

SdlAudio::Clip& SdlAudio::Load(const std::string& name) {
    Clip& clip = clips_[name];
    if (clip.tried || !open_)
        return clip;
    // Marked before the attempt, so a missing or unreadable file is logged once and not tried at
    // each Play.
    clip.tried = true;
    std::filesystem::path file = dir_ / (name + ".wav");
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
    // The mixer converts samples to the output format on loading, so the length follows from the
    // device's format, not the file's: at 44100 Hz, stereo, 16 bits, 176400 bytes last 176400 /
    // (44100 * 2 * 2) = 1 second.
    if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0)
        clip.length = static_cast<float>(clip.chunk->alen) /
                      (frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8));
    return clip;
}

float SdlAudio::ClipLength(const std::string& name) {
    if (open_)
        return Load(name).length;
    // Silent game: the length still comes from the file, so a clip ends when it would have.
    Clip& clip = clips_[name];
    if (clip.length > 0 || clip.tried)
        return clip.length;
    clip.tried = true;
    SDL_AudioSpec wave;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    std::string file = (dir_ / (name + ".wav")).string();
    if (SDL_LoadWAV(file.c_str(), &wave, &data, &bytes)) {
        // Here the bytes are unconverted, so the file's own rate and format count. A file that
        // cannot be read has length 0.
        int frame = wave.channels * (SDL_AUDIO_BITSIZE(wave.format) / 8);
        if (frame > 0 && wave.freq > 0)
            clip.length = static_cast<float>(bytes) / (frame * wave.freq);
        SDL_FreeWAV(data);
    }
    return clip.length;
}

SdlAudio::Voice& SdlAudio::VoiceOf(const AudioSource& source) {
    auto [it, added] = voices_.try_emplace(&source);
    Voice& voice = it->second;
    // The map is keyed by address, which a new source can inherit from a destroyed one; the life
    // token tells them apart, and the stale channel and pending clip are dropped.
    if (added || !Alive(voice.life)) {
        // A new source, or a new one living where a removed one was.
        voice = Voice{};
        voice.life = source.lifeToken();
        voice.volume = source.volume();
    }
    return voice;
}

// Returns the lowest own channel that no living voice holds, or -1 when all eight are taken. It
// also clears out dead voices, which is how their channels come free.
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
        // Only a looping clip is worth keeping for later, and a newer one replaces it; other
        // sounds asked for without a device are dropped.
        if (!oneShot && source.loop)
            voice.pending = clip.name;
        return;
    }
    Clip& loaded = Load(clip.name);
    if (!loaded.chunk)
        return;
    int channel = -1;
    if (!oneShot) {
        if (voice.channel < 0)
            voice.channel = FreeOwnChannel();
        channel = voice.channel;
    }
    // One-shots come here, and so does a source's own clip when the eight own channels are taken.
    // In that case voice.channel stays -1, and the clip can be cut off like a one-shot.
    if (channel < 0) {
        channel = Mix_GroupAvailable(kShotGroup);
        if (channel < 0)
            channel = Mix_GroupOldest(kShotGroup);
    }
    if (channel < 0)
        return;
    // A channel keeps the volume of its previous user, so it is set anew before each start.
    Mix_Volume(channel, MixVolume(voice.volume));
    if (Mix_PlayChannel(channel, loaded.chunk, !oneShot && source.loop ? -1 : 0) < 0)
        return;
    // Recorded only after a successful start. The entries stay when a sound ends by itself and are
    // overwritten by the next one.
    channelOwner_[channel] = &source;
    channelClip_[channel] = clip.name;
}

void SdlAudio::Stop(const AudioSource& source) {
    // Without this, a source stopped before the device opened would still start its music in Open.
    if (auto it = voices_.find(&source); it != voices_.end())
        it->second.pending.clear();
    if (!open_)
        return;
    // A source can have several channels at once, its own and those of its one-shots, so the whole
    // table is searched.
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channelOwner_[ch] == &source) {
            Mix_HaltChannel(ch);
            channelOwner_[ch] = nullptr;
            channelClip_[ch].clear();
        }
    }
}

void SdlAudio::SetVolume(const AudioSource& source, float volume) {
    // Stored even without a device, because Open starts waiting music at this volume.
    VoiceOf(source).volume = volume;
    if (!open_)
        return;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelOwner_[ch] == &source)
            Mix_Volume(ch, MixVolume(volume));
}

int SdlAudio::ChannelOf(const AudioSource& source) const {
    auto it = voices_.find(&source);
    return it == voices_.end() ? -1 : it->second.channel;
}

bool SdlAudio::IsPlaying(const std::string& clip) const {
    if (!open_)
        return false;
    // The clip's name outlasts its sound, so the mixer is asked as well whether the channel still
    // plays.
    for (int ch = 0; ch < kChannels; ++ch)
        if (channelClip_[ch] == clip && Mix_Playing(ch))
            return true;
    return false;
}

}  // namespace engine::sdl
