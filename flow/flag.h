// One button of the language panel.
#pragma once

#include "flow/language.h"
#include "platform/component.h"
#include "platform/object.h"

namespace Velmora::Tessaly {

class PassingNotice;

// Sits on a language button (with its engine::Button) whose object name is the name of
// language, because that name is what gets stored.
class Flag final : public engine::Component {
  public:
    Language language = Language::English;
    // When set, a click also sends the localization service on to its next scene.
    bool loadNextLevel = false;
    // Where a click says, in the language the texts are in, which package shows this language's
    // letters, when this screen has no font for them; may be empty.
    engine::Ref<PassingNotice> fontNotice;
    static constexpr float kFontNoticeSeconds = 6;

    // Attaches the click action to the button on this object.
    void Start() override;
    // Switches every text to language at once and stores the button's name under
    // "userlanguage"; neither closes the panel nor plays a sound. Where the screen cannot show
    // the language's letters (no font for its script), nothing changes: the notice says so.
    void OnClick();
};

}  // namespace Velmora::Tessaly
