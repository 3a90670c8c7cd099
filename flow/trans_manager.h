// The language panel: restores or picks the interface language when its scene starts, and
// switches it when the player picks another.
#pragma once

#include <string>

#include "core/store_keys.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace Velmora::Tessaly {

// Sits on the language panel. Each direct child of TransList is a Flag button whose object name
// is the name of its language.
class TransManager final : public engine::Component {
  public:
    // Root of the language panel.
    engine::Ref<engine::GameObject> TransUI;
    // Holder of the language buttons.
    engine::Ref<engine::GameObject> TransList;

    // Publishes this component: engine::Instance<TransManager>().
    void Awake() override;
    // Applies the stored "userlanguage"; on the first run, the device's language when the panel
    // has a button of that name, else English (logs "userlanguage" + the stored value).
    void Start() override;

    // Opens the panel; no sound.
    void UIShow();
    // Plays "BackButton" and closes the panel.
    void UIHide();
    // Switches to the language of that name (any letter case) and stores the name as given
    // under "userlanguage" (logs "changelanguage" + name). A name that is no language changes
    // nothing and logs nothing.
    void Changelanguage(const std::string& name);

    // The key under which the chosen language name is stored.
    static constexpr std::string_view kUserLanguageKey = StoreKeys::UserLanguage;
};

// The language name of the texts for a device language the system services name:
// "ChineseSimplified" gives "Chinese", "ChineseTraditional" gives "ChineseTW", others as they are.
std::string LanguageOfDevice(const std::string& device);

}  // namespace Velmora::Tessaly
