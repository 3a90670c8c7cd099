// The page's read-only view of the game (window.tessaly.state() and rect(name) in the page),
// for the browser test and for anyone debugging in the browser's console. Nothing in it changes
// the game.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class GameObject;
namespace web {
class WebBackend;
class WebLoop;
}  // namespace web
}  // namespace engine

namespace Velmora::Tessaly::web {

// Adds what the game shows (board, score, best score, piece on offer) to the state.
using GameDescriber = std::function<void(nlohmann::json& state)>;

// Makes the state hook answer for this engine; describe adds the game's own part.
void ExposePageState(engine::Engine& engine, engine::web::WebBackend& backend,
                     engine::web::WebLoop& loop, GameDescriber describe);

// The rectangle of obj on the canvas (pixels, origin upper left); the page turns every value
// under a key "rect" into page pixels.
nlohmann::json CanvasRect(const engine::GameObject& obj);

// The whole state: frame counts, whether the loop idles, the screen, the open panels, every
// control by its id with its rectangle (canvas pixels, origin upper left), and the game's part.
nlohmann::json PageState();

}  // namespace Velmora::Tessaly::web
