// Building blocks of the interface's panels: labels bound to text keys, buttons with their
// simulator names, and pop-up panels with a backdrop and a window.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly::ui {

// A text centred in parent at offset from its centre. With a key the text follows the language;
// without one it shows text as given.
engine::Text& Label(engine::Engine& e, engine::GameObject& parent, std::string name,
                    std::string_view key, engine::Vec2 offset, engine::Vec2 size,
                    float fontSize = 44);
engine::Text& PlainLabel(engine::Engine& e, engine::GameObject& parent, std::string name,
                         std::string text, engine::Vec2 offset, engine::Vec2 size,
                         float fontSize = 44);

// A tappable picture named controlId for the simulator, running action when tapped.
engine::GameObject& IconButton(engine::Engine& e, engine::GameObject& parent, std::string name,
                               std::string_view controlId, std::string sprite, engine::Vec2 offset,
                               engine::Vec2 size, std::function<void()> action);
// A wide button with a label bound to key.
engine::GameObject& TextButton(engine::Engine& e, engine::GameObject& parent, std::string name,
                               std::string_view controlId, std::string_view key,
                               engine::Vec2 offset, engine::Vec2 size,
                               std::function<void()> action);

// A pop-up panel over the whole canvas: the root (named panelId for the simulator), a backdrop
// that keeps taps off what lies below, and a window centred across the canvas at height windowY
// (canvas units). Its anchored x rests at 0, where the window motions slide it from and to.
struct Popup {
    engine::GameObject* root = nullptr;
    engine::Image* backdrop = nullptr;
    engine::GameObject* window = nullptr;
};
Popup MakePopup(engine::Engine& e, engine::GameObject& canvas, std::string name,
                std::string_view panelId, float windowY, engine::Vec2 windowSize);

// An action that calls method on component while the component lives.
template <class T>
std::function<void()> Call(T& component, void (T::*method)()) {
    engine::Ref<T> ref = &component;
    return [ref, method] {
        if (ref)
            (ref.get()->*method)();
    };
}

}  // namespace Velmora::Tessaly::ui
