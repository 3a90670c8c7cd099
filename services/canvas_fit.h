// Chooses how the interface scales on screens whose shape differs from the design's.
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Plus {

// On the object that carries the interface scaler. The choice is made once, at start.
class CanvasFit final : public engine::Component {
  public:
    engine::Ref<engine::CanvasScaler> GameCanvas;
    // Screen height / screen width.
    float SystemNum = 0;
    // Reference height / reference width of the scaler.
    float CanvasNum = 0;

    // Finds the scaler, measures both shapes and chooses the weight.
    void Start() override;
    // Scales by height on a screen wider than the design, by width otherwise (equal included).
    void SetCanvasBySize();
    // Scale by the screen's height.
    void SetMatch1();
    // Scale by the screen's width.
    void SetMatch0();
};

}  // namespace Velmora::Plus
