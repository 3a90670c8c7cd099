// The language panel: one button per language that has texts, in the order of the languages.
#include "flow/flag.h"
#include "flow/language.h"
#include "flow/text_keys.h"
#include "flow/trans_manager.h"
#include "platform/localization.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

void BuildLanguagePanel(engine::Engine& e, engine::GameObject& canvas) {
    ui::Popup p = ui::MakePopup(e, canvas, "LanguagePanel", "language", 960, {920, 1500});
    TransManager& trans = p.root->AddComponent<TransManager>();
    trans.TransUI = p.root;
    engine::GameObject& w = *p.window;
    ui::Label(e, w, "LanguageTitle", TextKeys::TitleLanguage, {0, 660}, {800, 100}, 64).bold = true;

    engine::GameObject& list = e.CreateObject("TransList", &w);
    layout::PlaceCentred(list.transform(), {0, 40}, {860, 1080});
    trans.TransList = &list;

    // The buttons are the list's only direct children and carry their language's name, which is
    // what the panel looks for when it matches the device's language.
    engine::Localization* texts = e.services().localization;
    int index = 0;
    for (Language language : AllLanguages()) {
        std::string name(LanguageName(language));
        if (!texts || !texts->HasLanguage(name))
            continue;
        int row = index / 2, column = index % 2;
        ++index;
        engine::GameObject& button =
            ui::IconButton(e, list, name, "language:" + name, "button",
                           {column == 0 ? -215.0f : 215.0f, 470.0f - 135.0f * row}, {400, 115},
                           {});  // the Flag attaches the click when it starts
        auto* face = button.GetComponent<engine::Image>();
        face->color = engine::Color::Hex(0xe8ecf4);
        face->cornerRadius = 28;
        ui::PlainLabel(e, button, name + "Label", texts->NativeName(name), {0, 0}, {380, 110}, 44);
        button.AddComponent<Flag>().language = language;
    }

    ui::TextButton(e, w, "LanguageClose", "language-close", TextKeys::Txtclose, {0, -640},
                   {500, 120}, ui::Call(trans, &TransManager::UIHide));
    p.root->SetActive(false);
}

}  // namespace Velmora::Tessaly
