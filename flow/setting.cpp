/*
 * Turns presses on the options panel into stored switches, changes to the running audio channels
 * and moves to other panels. The music and sound handlers write their key, bring the audio source
 * into line and then redraw their pair of faces from the store, so the faces follow the stored
 * value and not the source. The ways to other panels hide this one first, then look the target up
 * by its instance and log an error when there is none. The web pages share one helper that reads
 * the address from the game settings by key.
 */
#include "flow/setting.h"

#include "core/motion.h"
#include "core/store_keys.h"
#include "flow/access_panel.h"
#include "flow/game_over.h"
#include "flow/hints.h"
#include "flow/interface_sound.h"
#include "flow/rules_screen.h"
#include "flow/stats_panel.h"
#include "flow/trans_manager.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/system_services.h"
#include "services/rate_us_mangaer.h"

namespace Velmora::Tessaly {

namespace {

// A missing key reads as 0 and so shows the off face. A stored 2, say, returns before either
// object is touched, so both faces keep the state they had. Either reference may be empty; the
// other face is still set.
void ShowFaces(std::string_view key, const engine::Ref<engine::GameObject>& on,
               const engine::Ref<engine::GameObject>& off) {
    int value = engine::PlayerPrefs().GetInt(key, 0);
    if (value != 0 && value != 1)
        return;
    if (on)
        on->SetActive(value == 1);
    if (off)
        off->SetActive(value == 0);
}

// Null both when there is no SoundManager and when the manager has no music source, so callers
// need one check for the two cases.
engine::AudioSource* MusicChannel() {
    SoundManager* sound = engine::Instance<SoundManager>();
    return sound ? sound->GetBackgroundMusicAudioSource() : nullptr;
}

engine::AudioSource* EffectsChannel() {
    SoundManager* sound = engine::Instance<SoundManager>();
    return sound ? sound->GetUIAndOtherAudioSource() : nullptr;
}

}  // namespace

void Setting::Awake() {
    engine::Publish(*this);
}

void Setting::UIShow() {
    if (UI)
        UI->SetActive(true);
    // The faces are read again at each opening because the keys have another writer:
    // SoundManager::ApplyStoredSwitches fills them in when they are missing.
    SetMusicBtn();
    SetSoundBtn();
    SetReducedMotionBtn();
}

void Setting::SetReducedMotionBtn() {
    bool on = ReducedMotion();
    if (reducedMotionOn)
        reducedMotionOn->SetActive(on);
    if (reducedMotionOff)
        reducedMotionOff->SetActive(!on);
}

void Setting::TurnReducedMotion() {
    SetReducedMotion(!ReducedMotion());
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    // Has to follow the change, since the faces are drawn from a new call of ReducedMotion().
    SetReducedMotionBtn();
}

void Setting::HowToPlay() {
    // Hidden before the lookup, so the panel closes even when no rules screen is found.
    UIHide();
    // The rules screen; closing it lets the one-line hints show once more.
    if (RulesScreen* rules = engine::Instance<RulesScreen>())
        rules->UIShow();
    else
        engine::Log::Error("Setting: the scene has no rules screen");
}

void Setting::OpenStats() {
    UIHide();
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    if (StatsPanel* panel = engine::Instance<StatsPanel>())
        panel->UIShow();
    else
        engine::Log::Error("Setting: the scene has no statistics panel");
}

void Setting::OpenAccess() {
    UIHide();
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    if (AccessPanel* panel = engine::Instance<AccessPanel>())
        panel->UIShow();
    else
        engine::Log::Error("Setting: the scene has no accessibility panel");
}

void Setting::UIHide() {
    if (UI)
        UI->SetActive(false);
}

void Setting::SetMusicBtn() {
    ShowFaces(StoreKeys::Music, musicOn, musicOff);
}

void Setting::SetSoundBtn() {
    ShowFaces(StoreKeys::Sound, soundEffectsOn, soundEffectsOff);
}

void Setting::TurnMusic() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    engine::AudioSource* music = MusicChannel();
    // Any nonzero value counts as on here, so a stored 2 is switched off and the key then holds
    // one of the two values ShowFaces draws.
    if (prefs.GetInt(StoreKeys::Music, 0) != 0) {
        engine::Log::Info("Music was on");
        prefs.SetInt(StoreKeys::Music, 0);
        PlayInterfaceSound(SoundManager::ITEM_SELECT);
        if (music)
            music->SetEnabled(false);
    } else {
        engine::Log::Info("Music was off");
        prefs.SetInt(StoreKeys::Music, 1);
        PlayInterfaceSound(SoundManager::ITEM_SELECT);
        if (music) {
            // Enabled first, because a disabled source plays nothing. The volume is chosen here as
            // TurnSound leaves it alone while the music is off: with Sound at 1 and the default
            // lowVolume the music comes back at 0.3, with Sound at 0 at 1.0.
            music->SetEnabled(true);
            music->SetVolume(prefs.GetInt(StoreKeys::Sound, 0) == 1 ? lowVolume : 1.0f);
            music->Play();
        }
    }
    SetMusicBtn();
}

void Setting::TurnSound() {
    engine::Prefs& prefs = engine::PlayerPrefs();
    engine::AudioSource* effects = EffectsChannel();
    engine::AudioSource* music = MusicChannel();
    if (prefs.GetInt(StoreKeys::Sound, 0) != 0) {
        prefs.SetInt(StoreKeys::Sound, 0);
        PlayInterfaceSound(SoundManager::ITEM_SELECT);
        if (effects)
            effects->SetEnabled(false);  // which also cuts the click short
        // With the effects gone the music no longer has to stay below them. While Music is not 1
        // the volume is left for TurnMusic to set.
        if (music && prefs.GetInt(StoreKeys::Music, 0) == 1)
            music->SetVolume(1.0f);
    } else {
        prefs.SetInt(StoreKeys::Sound, 1);
        // The channel has to be on before the click is asked for: SoundManager::PlaySoundEffect
        // returns at once while its source is disabled.
        if (effects)
            effects->SetEnabled(true);
        PlayInterfaceSound(SoundManager::ITEM_SELECT);
        if (music && prefs.GetInt(StoreKeys::Music, 0) == 1)
            music->SetVolume(lowVolume);
    }
    SetSoundBtn();
}

void Setting::Open(std::string_view settingKey) {
    engine::SystemServices* system = engine().services().system;
    // Without system services the press has no effect beyond a log line naming the key.
    if (!system) {
        engine::Log::Error("Setting: no system services to open " + std::string(settingKey));
        return;
    }
    system->OpenURL(engine::Settings::Game().Get(settingKey));
}

void Setting::Halden() {
    Open(engine::setting::kMakerWebPage);
}

void Setting::Facebook() {
    Open(engine::setting::kFacebookPage);
}

void Setting::Twitter() {
    Open(engine::setting::kTwitterPage);
}

void Setting::OpenRate() {
    UIHide();
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    if (Plus::RateUsMangaer* rate = engine::Instance<Plus::RateUsMangaer>())
        rate->RateUIShow();
    else
        engine::Log::Error("Setting: the scene has no rate panel");
}

void Setting::OpenTrans() {
    UIHide();
    PlayInterfaceSound(SoundManager::ITEM_SELECT);
    if (TransManager* languages = engine::Instance<TransManager>())
        languages->UIShow();
    else
        engine::Log::Error("Setting: the scene has no language panel");
}

void Setting::GameOverAndRestart() {
    if (GameOver* over = engine::Instance<GameOver>()) {
        // The running game is ended before the next one begins; in the other order the new game
        // would be the one ended.
        over->GameIsOver(/*byRestart=*/true);
        over->Restart();
    } else {
        engine::Log::Error("Setting: the scene has no game-over panel");
    }
    // Outside the branches, so the panel closes whether or not a game-over panel was found.
    UIHide();
}

}  // namespace Velmora::Tessaly
