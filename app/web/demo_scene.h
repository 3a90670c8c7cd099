// A small stand-in scene for the browser build while the game's own scenes are not in the tree:
// a 5 x 5 board, a piece on offer to drag onto it (single or two-cell, turned with a tap), a
// score line with the best score kept in the store, and an options panel. It uses the game's
// object names, picture names and sounds, so the page, its state hook and its browser test work
// the same against it and against the real game.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace Velmora::Tessaly::webdemo {

// Registers the scene as "GameScene".
void RegisterDemoScene(engine::Engine& engine);
// Adds the demo's board, score, best score and piece on offer to the page's state.
void DescribeDemo(nlohmann::json& state);

}  // namespace Velmora::Tessaly::webdemo
