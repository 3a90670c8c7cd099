#include "scenes/ui_kit.h"

#include "core/sim_tags.h"
#include "platform/localization.h"
#include "platform/rect_transform.h"
#include "scenes/scene_layout.h"

namespace Velmora::Tessaly::ui {

namespace {
constexpr engine::Color kInk = engine::Color::Hex(0x2b2d42);
constexpr engine::Color kButtonFace = engine::Color::Hex(0x4f7cff);
}  // namespace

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
    if (action)
        button.AddListener(std::move(action));
    obj.AddComponent<ControlId>().id = std::string(controlId);
    return obj;
}

engine::GameObject& TextButton(engine::Engine& e, engine::GameObject& parent, std::string name,
                               std::string_view controlId, std::string_view key,
                               engine::Vec2 offset, engine::Vec2 size,
                               std::function<void()> action) {
    engine::GameObject& obj =
        IconButton(e, parent, name, controlId, "button", offset, size, std::move(action));
    auto* face = obj.GetComponent<engine::Image>();
    face->color = kButtonFace;
    face->cornerRadius = 28;
    engine::Text& label = Label(e, obj, name + "Label", key, {0, 0}, size, 46);
    label.color = {1, 1, 1, 1};
    label.bold = true;
    return obj;
}

Popup MakePopup(engine::Engine& e, engine::GameObject& canvas, std::string name,
                std::string_view panelId, float windowY, engine::Vec2 windowSize) {
    Popup p;
    p.root = &e.CreateObject(name, &canvas);
    p.root->transform().Stretch();
    p.root->AddComponent<PanelId>().id = std::string(panelId);

    engine::GameObject& backdrop = e.CreateObject(name + "Backdrop", p.root);
    backdrop.transform().Stretch();
    p.backdrop = &backdrop.AddComponent<engine::Image>();
    p.backdrop->color = {0, 0, 0, 0.5f};

    p.window = &e.CreateObject(name + "Window", p.root);
    layout::PlaceOnCanvas(p.window->transform(), {layout::kCanvasSize.x / 2, windowY}, windowSize);
    auto& panel = p.window->AddComponent<engine::Image>();
    panel.sprite = "panel";
    panel.cornerRadius = 40;
    return p;
}

}  // namespace Velmora::Tessaly::ui
