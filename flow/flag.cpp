/*
 * Makes a button of the language panel switch the game's texts. Start ties the button to OnClick,
 * which first checks that the screen has letters for the language, then changes the texts, stores
 * the choice and, if asked, moves on to the next scene.
 */
#include "flow/flag.h"

#include "flow/passing_notice.h"
#include "flow/text_keys.h"
#include "flow/trans_manager.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

void Flag::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("Flag " + gameObject().name + " has no button");
        return;
    }
    // The listener holds a reference it can test, not a bare this, so a click that finds the
    // component gone does nothing.
    engine::Ref<Flag> self = this;
    button->AddListener([self] {
        if (self)
            self->OnClick();
    });
}

void Flag::OnClick() {
    engine::Localization* texts = engine().services().localization;
    const std::string name(LanguageName(language));
    if (texts && texts->HasLanguage(name) &&
        !engine().backend().CanShowText(texts->NativeName(name))) {
        // Chosen, its texts would show as empty boxes that nobody could read to choose again.
        engine::Log::Info("The letters of " + name +
                          " cannot be shown: no font for them; the texts stay as they are");
        if (fontNotice)
            fontNotice->Show(TextKeys::TxtFontMissing, kFontNoticeSeconds);
        // Leaves before the choice is stored, so a language that cannot be read does not come back
        // later either.
        return;
    }
    if (texts)
        texts->ChangeLanguage(LanguageName(language));
    else
        engine::Log::Error("Flag: no localization service; the texts stay as they are");
    engine::PlayerPrefs().SetString(TransManager::kUserLanguageKey, gameObject().name);
    if (loadNextLevel && texts)
        texts->GoToNextScene();
}

}  // namespace Velmora::Tessaly
