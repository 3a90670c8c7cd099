// A piece that carries a kind of clearing instead of a level.
#pragma once

#include "core/powerup_type.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/rect_transform.h"

namespace Velmora::Tessaly {

// Its object carries the tag "Powerup", which is how drops and drags tell it from a piece.
class Powerup final : public engine::Component {
  public:
    // What it clears; set in the template and never changed.
    PowerupType powerupType = PowerupType::Bomb;
    // Its own rectangle; taken from its object when it starts.
    engine::Ref<engine::RectTransform> rectTransform;
    // Power-ups are always draggable; nothing reads the flag.
    bool isDraggable = true;

    // Takes its own rectangle and becomes draggable.
    void Start() override;
    // Sets pivot, maximum anchor and minimum anchor (in that order) to the centre.
    void CenterImage();
    // The kind.
    PowerupType GetPowerupType() const { return powerupType; }

  private:
    engine::Vec2 centerPivot{0.5f, 0.5f};
};

}  // namespace Velmora::Tessaly
