// The web backend's own scene ("WebDemo", opened with ?scene=WebDemo): a 5 x 5 board, a piece on
// offer to drag onto it (single or two-cell, turned with a tap), a score line with the best score
// kept in the store, an options panel, sounds and a particle burst. It exercises everything the
// backend does (touch drags, taps, panels, the store, the idle loop) independently of how far the
// game itself has come, with the game's object names, pictures and sounds, so the page's state
// hook reads it as it reads the game.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace Velmora::Tessaly::webdemo {

inline constexpr const char* kDemoScene = "WebDemo";

// Registers the scene as "WebDemo".
void RegisterDemoScene(engine::Engine& engine);
// Adds the demo's board, score, best score and piece on offer to the page's state.
void DescribeDemo(nlohmann::json& state);

}  // namespace Velmora::Tessaly::webdemo
