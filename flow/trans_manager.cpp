/*
 * Chooses the language of the interface and keeps that choice in the player's preferences. Start
 * finds a name, either the stored one or one derived from the device, and hands it to
 * Changelanguage, the same path a later pick takes. Only a name that ParseLanguage knows reaches
 * the localization service and the store.
 */
#include "flow/trans_manager.h"

#include "flow/interface_sound.h"
#include "flow/language.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/system_services.h"

namespace Velmora::Tessaly {

std::string LanguageOfDevice(const std::string& device) {
    // The system names the two Chinese scripts; the texts are "Chinese" and "ChineseTW".
    if (device == "ChineseSimplified" || device == "Chinese")
        return "Chinese";
    if (device == "ChineseTraditional")
        return "ChineseTW";
    return device;
}

void TransManager::Awake() {
    engine::Publish(*this);
}

void TransManager::Start() {
    // The default "null" stands for no stored choice, so it must never become the name of a
    // language.
    std::string name = engine::PlayerPrefs().GetString(kUserLanguageKey, "null");
    engine::Log::Info("userlanguage" + name);
    if (name == "null") {
        engine::SystemServices* system = engine().services().system;
        std::string device = LanguageOfDevice(system ? system->DeviceLanguage() : "Unknown");
        if (!system)
            engine::Log::Error("TransManager: no system services; the device language is unknown");
        // Changelanguage stores this first choice too, English included, so later starts no longer
        // ask the device.
        name = TransList && TransList->FindChild(device) ? device : "English";
    }
    Changelanguage(name);
}

void TransManager::UIShow() {
    if (TransUI)
        TransUI->SetActive(true);
}

void TransManager::UIHide() {
    PlayInterfaceSound(SoundManager::BACK_BUTTON);
    if (TransUI)
        TransUI->SetActive(false);
}

void TransManager::Changelanguage(const std::string& name) {
    // Parsing comes first, so an unknown name can neither change the texts nor replace a good
    // stored choice.
    std::optional<Language> language = ParseLanguage(name);
    if (!language)
        return;
    if (engine::Localization* texts = engine().services().localization)
        texts->ChangeLanguage(LanguageName(*language));
    else
        engine::Log::Error("TransManager: no localization service; the texts stay as they are");
    engine::PlayerPrefs().SetString(kUserLanguageKey, name);
    engine::Log::Info("changelanguage" + name);
}

}  // namespace Velmora::Tessaly
