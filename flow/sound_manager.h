// The game's two audio channels: background music, and interface and game sounds.
#pragma once

#include <string>
#include <vector>

#include "core/sound_names.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/instance.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace Velmora::Tessaly {

// Created once and kept across scene loads; a later copy removes itself when its scene loads.
// A channel is "on" while its audio source is enabled.
class SoundManager final : public engine::Component {
  public:
    // The sound names every caller plays through PlaySoundEffect(name, true, 0).
    // (core/sound_names.h names them for the code below the audio.)
    static constexpr const char* MAIN_MENU_MUSIC = SoundNames::MainMenuMusic;
    static constexpr const char* IN_GAME_MUSIC = SoundNames::InGameMusic;
    static constexpr const char* ITEM_SELECT = SoundNames::ItemSelect;
    static constexpr const char* BACK_BUTTON = SoundNames::BackButton;
    static constexpr const char* ROTATE_PIECE = SoundNames::RotatePiece;
    static constexpr const char* DROP_PIECE = SoundNames::DropPiece;
    static constexpr const char* NORMAL_MERGE = SoundNames::NormalMerge;
    static constexpr const char* TOP_LEVEL_MERGE = SoundNames::TopLevelMerge;
    static constexpr const char* BOMB_POWERUP = SoundNames::BombPowerup;
    static constexpr const char* OTHER_POWERUP = SoundNames::OtherPowerup;

    // Clips of interface and game sounds, searched by name.
    std::vector<engine::ClipRef> uiAndOtherSounds;
    // Music clips, searched by name.
    std::vector<engine::ClipRef> backgroundMusic;
    // The effects channel.
    engine::Ref<engine::AudioSource> uiAndOtherSource;
    // The music channel.
    engine::Ref<engine::AudioSource> backgroundMusicSource;

    // Becomes the instance and survives scene loads, or removes its own object when another
    // instance already lives (engine::KeepOnlyOne). The new instance applies the stored "Music" and
    // "Sound" switches to the channels (storing a channel's own state when its key is missing) and
    // plays every GameEvents::SoundWanted as PlaySoundEffect(name, true, 0).
    void Awake() override;
    // The surviving instance starts the music.
    void Start() override;
    // A channel whose key holds 0 is switched off, any other value on; the music plays at full
    // volume while the effects are off.
    void ApplyStoredSwitches();

    // The first effects clip whose name equals name exactly, or null.
    engine::ClipRef GetAudio(const std::string& name) const;
    // The first music clip whose name equals name exactly, or null.
    engine::ClipRef GetBackgroundMusic(const std::string& name) const;

    // Plays an effects clip on the effects channel: silently nothing while the channel is off;
    // restarts the channel's own clip when it has this name and playOneShot is false; logs
    // "Sound was not found" when no clip matches; waits delay seconds first when delay > 0.
    void PlaySoundEffect(const std::string& name, bool playOneShot, float delay);
    // Plays a music clip: restarts the channel's clip when the channel is on and has one; logs
    // "Background music was not found" when no clip matches; an off channel only takes the clip.
    void PlayBackgroundMusic(const std::string& name);
    // Waits delay seconds, then plays the clip on the effects channel.
    engine::Routine PlaySoundEffectWithDelay(engine::ClipRef clip, bool playOneShot, float delay);

    engine::AudioSource* GetBackgroundMusicAudioSource() const {
        return backgroundMusicSource.get();
    }
    engine::AudioSource* GetUIAndOtherAudioSource() const { return uiAndOtherSource.get(); }

  private:
    void PlayOnEffects(const engine::ClipRef& clip, bool playOneShot);
};

}  // namespace Velmora::Tessaly
