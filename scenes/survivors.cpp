// The objects that outlive the game scene: the audio channels and the screenshot capture. They
// are scene roots so that they can be kept across scene loads; a later copy removes itself.
#include <memory>

#include "flow/sound_manager.h"
#include "platform/audio.h"
#include "scenes/game_scene_parts.h"
#include "services/take_shot.h"

namespace Velmora::Tessaly {

namespace {
engine::ClipRef Clip(const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    return clip;
}
}  // namespace

void BuildSurvivors(engine::Engine& e) {
    engine::GameObject& root = e.CreateObject("SoundManager");
    auto& sound = root.AddComponent<SoundManager>();
    engine::GameObject& music = e.CreateObject("BackgroundMusic", &root);
    auto& musicSource = music.AddComponent<engine::AudioSource>();
    musicSource.loop = true;
    engine::GameObject& effects = e.CreateObject("UIAndOtherSounds", &root);
    auto& effectsSource = effects.AddComponent<engine::AudioSource>();
    sound.backgroundMusicSource = &musicSource;
    sound.uiAndOtherSource = &effectsSource;
    sound.backgroundMusic = {Clip(SoundManager::MAIN_MENU_MUSIC)};
    sound.uiAndOtherSounds = {
        Clip(SoundManager::ITEM_SELECT),  Clip(SoundManager::BACK_BUTTON),
        Clip(SoundManager::ROTATE_PIECE), Clip(SoundManager::DROP_PIECE),
        Clip(SoundManager::NORMAL_MERGE), Clip(SoundManager::TOP_LEVEL_MERGE),
        Clip(SoundManager::BOMB_POWERUP), Clip(SoundManager::OTHER_POWERUP),
    };

    engine::GameObject& shot = e.CreateObject("TakeShot");
    shot.AddComponent<Plus::TakeShot>();
}

}  // namespace Velmora::Tessaly
