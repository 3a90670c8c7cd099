/*
 * Plays named clips on two audio sources and treats each source's enabled flag as the switch of
 * its channel. Awake settles which instance survives and brings the flags and the store into
 * agreement; Start then begins the music. A sound request goes from a name through a clip search
 * to the effects source, at once or through a routine that waits first. An effects request is
 * dropped while its channel is off, but the music source still takes its clip.
 */
#include "flow/sound_manager.h"

#include "core/store_keys.h"
#include "platform/engine.h"
#include "platform/keep_one.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace Velmora::Tessaly {

engine::Ref<SoundManager> SoundManager::instance_;

namespace {
// Empty entries in the list are skipped before their name is read.
engine::ClipRef FindClip(const std::vector<engine::ClipRef>& clips, const std::string& name) {
    for (const engine::ClipRef& clip : clips)
        if (clip && clip->name == name)
            return clip;
    return nullptr;
}

// False for a missing source too, so a caller may use the source directly once this holds.
bool IsOn(const engine::Ref<engine::AudioSource>& source) {
    return source && source->enabled();
}
}  // namespace

void SoundManager::Awake() {
    // A copy that lost must stop here, or it would go on to write the switches from its own
    // sources.
    if (!engine::KeepOnlyOne(*this, instance_))
        return;
    // Before any object starts, so that no sound of the first frame slips through.
    ApplyStoredSwitches();
}

void SoundManager::Start() {
    // Keeps a copy that lost in Awake from starting music of its own.
    if (instance_.get() != this)
        return;
    PlayBackgroundMusic(MAIN_MENU_MUSIC);
}

void SoundManager::ApplyStoredSwitches() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    // A stored switch decides its channel; a missing one stores what the channel does, so that
    // the settings panel's faces and first switch agree with what is heard.
    auto apply = [&](std::string_view key, const engine::Ref<engine::AudioSource>& source) {
        // With no source there is no state to store, so a missing key stays missing.
        if (!source)
            return;
        if (prefs.HasKey(key))
            source->SetEnabled(prefs.GetInt(key, 0) != 0);
        else
            prefs.SetInt(key, source->enabled() ? 1 : 0);
    };
    apply(StoreKeys::Music, backgroundMusicSource);
    apply(StoreKeys::Sound, uiAndOtherSource);
    // Only this case sets a volume; with both channels on, the music source keeps the one it has.
    if (IsOn(backgroundMusicSource) && !IsOn(uiAndOtherSource))
        backgroundMusicSource->SetVolume(1.0f);
}

engine::ClipRef SoundManager::GetAudio(const std::string& name) const {
    return FindClip(uiAndOtherSounds, name);
}

engine::ClipRef SoundManager::GetBackgroundMusic(const std::string& name) const {
    return FindClip(backgroundMusic, name);
}

void SoundManager::PlayOnEffects(const engine::ClipRef& clip, bool playOneShot) {
    if (!uiAndOtherSource)
        return;
    if (playOneShot) {
        uiAndOtherSource->PlayOneShot(clip);
    } else {
        uiAndOtherSource->clip = clip;
        uiAndOtherSource->Play();
    }
}

void SoundManager::PlaySoundEffect(const std::string& name, bool playOneShot, float delay) {
    if (!IsOn(uiAndOtherSource))
        return;
    // The source already holds this clip, so it is replayed without a search, and delay is not
    // consulted on this path.
    if (!playOneShot && uiAndOtherSource->clip && uiAndOtherSource->clip->name == name) {
        uiAndOtherSource->Play();
        return;
    }
    // Searched before any wait, so an unknown name is logged at the call and not after the delay.
    engine::ClipRef clip = GetAudio(name);
    if (!clip) {
        engine::Log::Error("Sound was not found");
        return;
    }
    if (delay > 0) {
        StartRoutine(PlaySoundEffectWithDelay(clip, playOneShot, delay));
        return;
    }
    PlayOnEffects(clip, playOneShot);
}

// The clip is taken by value so that the routine holds its own reference across the wait, after
// the caller's local is gone.
engine::Routine SoundManager::PlaySoundEffectWithDelay(engine::ClipRef clip, bool playOneShot,
                                                       float delay) {
    co_await engine::WaitForSeconds{delay};
    // The channel is not looked at again: switched off meanwhile, the source plays nothing.
    PlayOnEffects(clip, playOneShot);
}

void SoundManager::PlayBackgroundMusic(const std::string& name) {
    if (IsOn(backgroundMusicSource) && backgroundMusicSource->clip) {
        backgroundMusicSource->Play();
        return;
    }
    engine::ClipRef clip = GetBackgroundMusic(name);
    if (!clip) {
        engine::Log::Error("Background music was not found");
        return;
    }
    if (!backgroundMusicSource)
        return;
    // Set even while the channel is off: Setting::TurnMusic later enables the source and calls
    // Play without choosing a clip.
    backgroundMusicSource->clip = clip;
    if (IsOn(backgroundMusicSource))
        backgroundMusicSource->Play();
}

}  // namespace Velmora::Tessaly
