// The order in which the interface is drawn and hit-tested.
#pragma once

#include <functional>

namespace engine {

class Engine;
class GameObject;

// Visits every active object under an active canvas in drawing order: canvases by sortingOrder
// (ties in scene order), then depth first with parents before children and earlier siblings
// before later ones, so later visits lie on top. visit returns false to skip an object's
// children.
void VisitDrawOrder(const Engine& engine, const std::function<bool(GameObject&)>& visit);

}  // namespace engine
