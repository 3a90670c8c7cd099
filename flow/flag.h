// One button of the language panel.
#pragma once

#include "flow/language.h"
#include "platform/component.h"

namespace Velmora::Tessaly {

// Sits on a language button (with its engine::Button) whose object name is the name of
// language, because that name is what gets stored.
class Flag final : public engine::Component {
  public:
    Language language = Language::English;
    // When set, a click also sends the localization service on to its next scene.
    bool loadNextLevel = false;

    // Attaches the click action to the button on this object.
    void Start() override;
    // Switches every text to language at once and stores the button's name under
    // "userlanguage"; neither closes the panel nor plays a sound.
    void OnClick();
};

}  // namespace Velmora::Tessaly
