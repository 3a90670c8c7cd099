/*
 * Builds the widgets and pop-up frames that the panels are put together from. The widget functions
 * create an object under the given parent, place it by its centre, style it and return a
 * reference, so the caller can adjust it further. They build on one another: TextButton,
 * RoundButton and CloseButton all start from IconButton, which attaches the tap action and the
 * ControlId, and Label and Title start from PlainLabel. MakePopup comes first for a panel, as its
 * window is the parent for the rest.
 */
#include "scenes/ui_kit.h"

#include "core/sim_tags.h"
#include "platform/localization.h"
#include "platform/rect_transform.h"
#include "scenes/scene_layout.h"

namespace Velmora::Tessaly::ui {

namespace {
// The button picture's face sits a little above the middle of its rectangle: its lower edge
// carries the shadow. Labels and icons are centred on the face.
constexpr float kFaceRaise = 4;
}  // namespace

// Shows the text as given and adds no LocalizedText, so it suits strings that are not keys.
engine::Text& PlainLabel(engine::Engine& e, engine::GameObject& parent, std::string name,
                         std::string text, engine::Vec2 offset, engine::Vec2 size, float fontSize) {
    engine::GameObject& obj = e.CreateObject(std::move(name), &parent);
    layout::PlaceCentred(obj.transform(), offset, size);
    engine::Text& label = obj.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = kInk;
    return label;
}

engine::Text& Label(engine::Engine& e, engine::GameObject& parent, std::string name,
                    std::string_view key, engine::Vec2 offset, engine::Vec2 size, float fontSize) {
    // Until the localization refreshes it at start, the label shows its key, never nothing.
    engine::Text& label =
        PlainLabel(e, parent, std::move(name), std::string(key), offset, size, fontSize);
    label.gameObject().AddComponent<engine::LocalizedText>().key = std::string(key);
    return label;
}

engine::GameObject& IconButton(engine::Engine& e, engine::GameObject& parent, std::string name,
                               std::string_view controlId, std::string sprite, engine::Vec2 offset,
                               engine::Vec2 size, std::function<void()> action) {
    engine::GameObject& obj = e.CreateObject(std::move(name), &parent);
    layout::PlaceCentred(obj.transform(), offset, size);
    obj.AddComponent<engine::Image>().sprite = std::move(sprite);
    auto& button = obj.AddComponent<engine::Button>();
    // An empty action is allowed: the button then gets no listener here, and the caller may add
    // one.
    if (action)
        button.AddListener(std::move(action));
    obj.AddComponent<ControlId>().id = std::string(controlId);
    return obj;
}

engine::GameObject& TextButton(engine::Engine& e, engine::GameObject& parent, std::string name,
                               std::string_view controlId, std::string_view key,
                               engine::Vec2 offset, engine::Vec2 size, std::function<void()> action,
                               Style style) {
    // name is copied, not moved, because the label below is named after it: RateButton gets
    // RateButtonLabel.
    engine::GameObject& obj =
        IconButton(e, parent, name, controlId, "button", offset, size, std::move(action));
    auto* face = obj.GetComponent<engine::Image>();
    face->color = style == Style::Primary     ? kPrimary
                  : style == Style::Go        ? kGo
                  : style == Style::Secondary ? kSecondaryFace
                                              : kMutedFace;
    // A long label (German, Russian) shrinks to the face rather than touching its rounded ends.
    engine::Vec2 text{size.x - 2 * kButtonPadding, size.y - 40};
    // The label is centred on the raised face, not on the rectangle. For a 680 x 124 button its
    // box is 84 high, and as wide as 680 less twice kButtonPadding.
    engine::Text& label = Label(e, obj, name + "Label", key, {0, kFaceRaise}, text, 46);
    label.color = style == Style::Secondary ? kInk : kWhite;
    label.bold = true;
    label.wrap = false;
    return obj;
}

engine::GameObject& RoundButton(engine::Engine& e, engine::GameObject& parent, std::string name,
                                std::string_view controlId, std::string icon, engine::Vec2 offset,
                                float diameter, engine::Color face, engine::Color iconColour,
                                std::function<void()> action) {
    engine::GameObject& obj = IconButton(e, parent, name, controlId, "button_round", offset,
                                         {diameter, diameter}, std::move(action));
    obj.GetComponent<engine::Image>()->color = face;
    engine::GameObject& mark = e.CreateObject(name + "Icon", &obj);
    // The disc's face sits 6/192 of its picture above the middle.
    float side = diameter * 0.58f;
    // For a diameter of 140 the icon is 81.2 wide and sits 4.375 above the centre. The product is
    // a float before the division, so the 6/192 is not cut to zero as integers would be.
    layout::PlaceCentred(mark.transform(), {0, diameter * 6 / 192}, {side, side});
    auto& image = mark.AddComponent<engine::Image>();
    image.sprite = std::move(icon);
    image.color = iconColour;
    image.raycastTarget = false;  // the tap belongs to the button
    return obj;
}

// Leaves the panel active; callers hide it once they have filled it. windowY is a canvas height
// counted from the lower edge, not an offset: 980 puts the window's centre 20 above the middle.
Popup MakePopup(engine::Engine& e, engine::GameObject& canvas, std::string name,
                std::string_view panelId, float windowY, engine::Vec2 windowSize) {
    Popup p;
    p.root = &e.CreateObject(name, &canvas);
    // The root has to cover the canvas, because PlaceOnCanvas below works out the window's offset
    // on that assumption.
    p.root->transform().Stretch();
    p.root->AddComponent<PanelId>().id = std::string(panelId);
    layout::DrawInLayer(*p.root, layout::kPanelsLayer);

    // Made before the window so that it comes earlier among the siblings and draws behind it.
    engine::GameObject& backdrop = e.CreateObject(name + "Backdrop", p.root);
    backdrop.transform().Stretch();
    p.backdrop = &backdrop.AddComponent<engine::Image>();
    p.backdrop->color = {0, 0, 0, kBackdropAlpha};

    p.window = &e.CreateObject(name + "Window", p.root);
    layout::PlaceOnCanvas(p.window->transform(), {layout::kCanvasSize.x / 2, windowY}, windowSize);
    p.window->AddComponent<engine::Image>().sprite = "panel";
    return p;
}

engine::Text& Title(engine::Engine& e, engine::GameObject& window, std::string name,
                    std::string_view key, engine::Vec2 offset, float width) {
    engine::Text& title = Label(e, window, std::move(name), key, offset, {width, 110}, 68);
    title.bold = true;
    title.wrap = false;
    return title;
}

engine::GameObject& CloseButton(engine::Engine& e, engine::GameObject& window, std::string name,
                                std::string_view controlId, engine::Vec2 windowSize,
                                std::function<void()> action) {
    constexpr float kSide = 110;
    // Half the window less half the button and a margin of 28, so the button keeps the same
    // distance from the top and right edges. A 900 x 1400 window gives {367, 617}.
    engine::Vec2 corner{windowSize.x / 2 - kSide / 2 - 28, windowSize.y / 2 - kSide / 2 - 28};
    return RoundButton(e, window, std::move(name), controlId, "icon_close", corner, kSide,
                       kSecondaryFace, kInkSoft, std::move(action));
}

}  // namespace Velmora::Tessaly::ui
