// The accessibility panel (the look, spoken moves, vibration) and its entry in the settings
// panel: a round button in the window's upper left corner, across from its close control.
#include <string>

#include "flow/access_panel.h"
#include "flow/setting.h"
#include "flow/text_keys.h"
#include "platform/localization.h"
#include "platform/rect_transform.h"
#include "platform/system_services.h"
#include "scenes/flow_areas.h"
#include "scenes/scene_layout.h"
#include "scenes/ui_kit.h"

namespace Velmora::Tessaly {

namespace {

// Builds a popup whose height and rows depend on the services found at start, then wires its
// controls to AccessPanel. A single y runs down the window from the title, each block lowering it
// for the next, so the height formula and these steps must change together. The theme buttons and
// switches hand their faces and labels to the panel, which is closed once all are in place. These
// keys are read by the same index as kThemeChoices, so both lists must keep one order.
constexpr std::string_view kThemeKeys[] = {TextKeys::BtnThemeStandard, TextKeys::BtnThemeDark,
                                           TextKeys::BtnThemeHighContrast};

// A wide switch with a dot on its left that is green while it is on, as the reduced-motion one.
engine::GameObject& DotSwitch(engine::Engine& e, engine::GameObject& w, const std::string& name,
                              std::string_view controlId, std::string_view key, float y,
                              std::function<void()> action, engine::Ref<engine::GameObject>& on,
                              engine::Ref<engine::GameObject>& off) {
    engine::GameObject& button = ui::TextButton(e, w, name, controlId, key, {0, y}, {700, 110},
                                                std::move(action), ui::Style::Secondary);
    // Both dots sit on the same spot and only one is active at a time, so changing state means
    // swapping which one shows. They take no pointer hits, which leaves the whole button tappable.
    for (bool isOn : {true, false}) {
        engine::GameObject& face = e.CreateObject(name + (isOn ? "On" : "Off"), &button);
        layout::PlaceCentred(face.transform(), {-300, 6}, {54, 54});
        auto& image = face.AddComponent<engine::Image>();
        image.sprite = "button_round";
        image.raycastTarget = false;
        image.color = isOn ? ui::kGo : ui::kMutedFace;
        // Starts as off: the grey dot shows and the green one is hidden until the panel's state
        // says otherwise.
        face.SetActive(!isOn);
        (isOn ? on : off) = &face;
    }
    return button;
}

}  // namespace

void BuildAccessPanel(engine::Engine& e, GameSceneParts& parts) {
    // Only the rows this program can use: spoken moves where there is a speech service (the
    // desktop), vibration where the device vibrates (a phone's browser). The window fits them.
    const bool speech = e.services().speech != nullptr;
    const bool vibration = e.services().system && e.services().system->CanVibrate();
    // Each flag counts as 0 or 1, giving 0 to 2 optional rows.
    const float rows = static_cast<float>(speech) + static_cast<float>(vibration);
    // No optional row gives a height of 780, one gives 960 and two give 1100; the extra 40 is
    // added once, however many rows there are.
    const engine::Vec2 kWindow{900, 780 + 140 * rows + (rows > 0 ? 40 : 0)};
    ui::Popup p = ui::MakePopup(e, *parts.canvas, "AccessPanel", "access", 960, kWindow);
    AccessPanel& panel = p.root->AddComponent<AccessPanel>();
    panel.UI = p.root;
    panel.chosenFace = ui::kPrimary;
    panel.chosenText = ui::kWhite;
    panel.plainFace = ui::kSecondaryFace;
    panel.plainText = ui::kInk;
    engine::GameObject& w = *p.window;

    // Measured from the window's middle, so the top edge is at half the height: a 960 window puts
    // the title at 370.
    float y = kWindow.y / 2 - 110;
    ui::Title(e, w, "AccessTitle", TextKeys::TxtAccess, {0, y}, 600);
    ui::CloseButton(e, w, "AccessClose", "access-close", kWindow,
                    ui::Call(panel, &AccessPanel::UIHide));

    y -= 135;
    ui::Label(e, w, "ThemeCaption", TextKeys::TxtTheme, {0, y}, {700, 80}, 44).color = ui::kInkSoft;
    y -= 120;
    // Buttons 110 high at steps of 130 leave gaps of 20. In a 960 window they land at 115, -15 and
    // -145.
    for (size_t i = 0; i < kThemeChoices.size(); ++i, y -= 130) {
        const ThemeChoice theme = kThemeChoices[i];
        const std::string name(ThemeName(theme));
        // The tap handler holds a Ref and tests it before use, so a tap does nothing once the
        // panel is gone.
        engine::Ref<AccessPanel> ref = &panel;
        engine::GameObject& button = ui::TextButton(
            e, w, "Theme" + name, "theme:" + name, kThemeKeys[i], {0, y}, {700, 110},
            [ref, theme] {
                if (ref)
                    ref->ChooseTheme(theme);
            },
            ui::Style::Secondary);
        panel.themeFaces[i] = button.GetComponent<engine::Image>();
        // Looked up by the button's name plus "Label"; renaming the button means changing this
        // lookup too.
        panel.themeLabels[i] = e.Find("Theme" + name + "Label")->GetComponent<engine::Text>();
    }

    y -= 30;
    if (speech) {
        engine::GameObject& spoken = DotSwitch(
            e, w, "SpokenMoves", "spoken-moves", TextKeys::TxtSpokenMoves, y,
            ui::Call(panel, &AccessPanel::TurnSpokenMoves), panel.spokenOn, panel.spokenOff);
        panel.spokenButton = &spoken;
        panel.spokenLabel = e.Find("SpokenMovesLabel")->GetComponent<engine::LocalizedText>();
        // Matches the 140 that the window's height gains per row. Without speech y stays put, and
        // vibration takes this place instead of leaving a gap.
        y -= 140;
    }
    if (vibration)
        panel.hapticsButton = &DotSwitch(e, w, "Haptics", "haptics", TextKeys::TxtHaptics, y,
                                         ui::Call(panel, &AccessPanel::TurnHaptics),
                                         panel.hapticsOn, panel.hapticsOff);
    p.root->SetActive(false);
}

void BuildAccessEntry(engine::Engine& e, engine::GameObject& settingsWindow,
                      engine::Vec2 windowSize, Setting& setting) {
    constexpr float kSide = 110;
    // Offsets from the window's middle, with the button's edges 28 inside the window's. A 900 by
    // 1000 window gives (-367, 417).
    engine::Vec2 corner{-(windowSize.x / 2 - kSide / 2 - 28), windowSize.y / 2 - kSide / 2 - 28};
    ui::RoundButton(e, settingsWindow, "AccessButton", "access", "icon_access", corner, kSide,
                    ui::kSecondaryFace, ui::kPrimary, ui::Call(setting, &Setting::OpenAccess));
}

}  // namespace Velmora::Tessaly
