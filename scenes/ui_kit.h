// Building blocks of the interface's panels: labels bound to text keys, buttons with their
// simulator names, and pop-up panels with a backdrop and a window. Every panel takes its colours
// and measures from here, so the panels look alike.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly::ui {

// The palette. Dark text sits on the light panels and faces; white text and icons on the blue
// faces and on the game's dark backdrop. Every text reaches 4.5:1 against what lies under it (the
// contrast test of tests/sdl measures it in every theme); the dark and high-contrast themes draw
// these colours in their own (data/themes/, scripts/artlib/themes.py).
inline constexpr engine::Color kInk = engine::Color::Hex(0x2b2d42);
inline constexpr engine::Color kInkSoft = engine::Color::Hex(0x5c6079);
inline constexpr engine::Color kPrimary = engine::Color::Hex(0x3d63dd);
// The way into a game: play, restart after a game over.
inline constexpr engine::Color kGo = engine::Color::Hex(0x1b7f45);
inline constexpr engine::Color kSecondaryFace = engine::Color::Hex(0xe3e8f4);
inline constexpr engine::Color kMutedFace = engine::Color::Hex(0x6b7185);
inline constexpr engine::Color kGold = engine::Color::Hex(0xffd66b);
inline constexpr engine::Color kWhite{1, 1, 1, 1};
// The panels' backdrop: how much it darkens the game.
inline constexpr float kBackdropAlpha = 0.5f;  // as the window motions fade it in
// Text keeps this far from the edges of its button (canvas units, each side).
inline constexpr float kButtonPadding = 36;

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

enum class Style {
    Primary,    // blue face, white text: the panel's main ways on
    Go,         // green face, white text: into a (new) game
    Secondary,  // light face, dark text: the other choices
    Muted,      // grey face, white text: ways out that are not encouraged
};
// A wide button with a label bound to key, in the style's colours.
engine::GameObject& TextButton(engine::Engine& e, engine::GameObject& parent, std::string name,
                               std::string_view controlId, std::string_view key,
                               engine::Vec2 offset, engine::Vec2 size, std::function<void()> action,
                               Style style = Style::Primary);
// A round button: a face of colour face with the white picture icon on it, tinted iconColour.
// The icon is the button's child "<name>Icon" and takes no taps of its own.
engine::GameObject& RoundButton(engine::Engine& e, engine::GameObject& parent, std::string name,
                                std::string_view controlId, std::string icon, engine::Vec2 offset,
                                float diameter, engine::Color face, engine::Color iconColour,
                                std::function<void()> action);

// A pop-up panel over the whole canvas: the root (named panelId for the simulator), a backdrop
// that darkens the game and keeps taps off it, and a window centred across the canvas at height
// windowY (canvas units). Its anchored x rests at 0, where the window motions slide it from and
// to.
struct Popup {
    engine::GameObject* root = nullptr;
    engine::Image* backdrop = nullptr;
    engine::GameObject* window = nullptr;
};
Popup MakePopup(engine::Engine& e, engine::GameObject& canvas, std::string name,
                std::string_view panelId, float windowY, engine::Vec2 windowSize);
// The window's title, at offset from its centre.
engine::Text& Title(engine::Engine& e, engine::GameObject& window, std::string name,
                    std::string_view key, engine::Vec2 offset, float width);
// The close control of a window: a small round button in its upper right corner.
engine::GameObject& CloseButton(engine::Engine& e, engine::GameObject& window, std::string name,
                                std::string_view controlId, engine::Vec2 windowSize,
                                std::function<void()> action);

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
