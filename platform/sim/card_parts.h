// The parts the simulated service cards (the rewarded video, the review prompt) are built of.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/widgets.h"

namespace engine {

class Engine;

// A card's root named name: a canvas drawn at sortingOrder, scaled like the game's, with a
// backdrop named backdropName of the given colour over the whole screen that catches every tap.
GameObject& AddCardRoot(Engine& engine, std::string_view name, int sortingOrder,
                        std::string backdropName, Color backdrop);

// The text of key in the interface's current language, with {0} replaced by arg; fallback (the
// English text, with its own {0}) when there is no localization service or it has no such key.
// The cards stand in for the platform's own, which speak the device's language.
std::string CardText(Engine& engine, std::string_view key, std::string_view fallback,
                     std::string_view arg = {});

// A text object named name under parent, placed at anchor in a box of the given size.
Text& AddCardText(Engine& engine, GameObject& parent, std::string name, std::string text,
                  float size, Vec2 anchor, Vec2 box, Color color);

// A button named name under parent: a rounded face of the given colour and sprite (none when
// empty) and a bold caption in a child name + "Label" that fills it. The caller places it.
GameObject& AddCardControl(Engine& engine, GameObject& parent, std::string_view name,
                           std::string caption, Color face, std::string_view sprite,
                           std::function<void()> action);

}  // namespace engine
