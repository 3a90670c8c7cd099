// The language panel: one button per language that has texts, in the order of the languages.
#include <string>

#include "flow/flag.h"
#include "flow/language.h"
#include "flow/passing_notice.h"
#include "flow/text_keys.h"
#include "flow/trans_manager.h"
#include "platform/backend.h"
#include "platform/localization.h"
#include "platform/rect_transform.h"
#include "scenes/flow_areas.h"
#include "scenes/presentation.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

namespace {

// A language's name in Latin letters, for a screen that cannot show its own.
std::string LatinNameOf(Language language) {
    switch (language) {
        case Language::Chinese:
            return "Chinese (Simplified)";
        case Language::ChineseTW:
            return "Chinese (Traditional)";
        default:
            return std::string(LanguageName(language));
    }
}

}  // namespace

void BuildLanguagePanel(engine::Engine& e, engine::GameObject& canvas) {
    ui::Popup p = ui::MakePopup(e, canvas, "LanguagePanel", "language", 960, {920, 1340});
    TransManager& trans = p.root->AddComponent<TransManager>();
    trans.TransUI = p.root;
    engine::GameObject& w = *p.window;
    ui::Title(e, w, "LanguageTitle", TextKeys::TitleLanguage, {0, 570}, 780);

    engine::GameObject& list = e.CreateObject("TransList", &w);
    layout::PlaceCentred(list.transform(), {0, 0}, {860, 1000});
    trans.TransList = &list;
    // The language the texts are in shows on its button.
    auto& mark = list.AddComponent<MarkCurrentLanguage>();
    mark.plainFace = ui::kSecondaryFace;
    mark.plainText = ui::kInk;
    mark.chosenFace = ui::kPrimary;
    mark.chosenText = ui::kWhite;

    // The buttons are the list's only direct children and carry their language's name, which is
    // what the panel looks for when it matches the device's language.
    // Says which package shows a language's letters when this screen has no font for them.
    engine::GameObject& notice = e.CreateObject("FontNotice", &w);
    engine::Text& noticeText =
        ui::Label(e, notice, "FontNoticeText", TextKeys::TxtFontMissing, {0, 0}, {760, 140}, 38);
    noticeText.color = ui::kWhite;
    auto& fontNotice = notice.AddComponent<PassingNotice>();
    fontNotice.text = noticeText.GetComponent<engine::LocalizedText>();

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
                           {column == 0 ? -212.0f : 212.0f, 420.0f - 128.0f * row}, {404, 116},
                           {});  // the Flag attaches the click when it starts
        button.GetComponent<engine::Image>()->color = ui::kSecondaryFace;
        // Without a font for its letters the language is still listed, under a name in letters
        // there are.
        std::string shown = texts->NativeName(name);
        if (!e.backend().CanShowText(shown))
            shown = LatinNameOf(language);
        ui::PlainLabel(e, button, name + "Label", shown, {0, 4}, {404 - 2 * ui::kButtonPadding, 76},
                       44)
            .wrap = false;
        auto& flag = button.AddComponent<Flag>();
        flag.language = language;
        flag.fontNotice = &fontNotice;
    }
    // Over the lowest buttons, above them in drawing order; it takes no taps.
    layout::PlaceCentred(notice.transform(), {0, -330}, {840, 170});
    notice.SetAsLastSibling();
    auto& pill = notice.AddComponent<engine::Image>();
    pill.color = {0.09f, 0.08f, 0.24f, 0.94f};
    pill.cornerRadius = 40;
    pill.raycastTarget = false;
    notice.SetActive(false);

    ui::TextButton(e, w, "LanguageClose", "language-close", TextKeys::Txtclose, {0, -535},
                   {500, 124}, ui::Call(trans, &TransManager::UIHide));
    p.root->SetActive(false);
}

}  // namespace Velmora::Tessaly
