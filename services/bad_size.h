// Keeps the strip at the bottom of the screen sized to the screen's shape on tall screens.
#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/rect_transform.h"

namespace Velmora::Plus {

// On the strip object. Its anchors and look are scene data.
class BADSize final : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> imgRT;

    // Pins the strip by the middle of its bottom edge at its anchor.
    void Start() override;
    // On a screen taller than 1.65 times its width: the strip becomes screen width by
    // screen height / (whole tenths of the shape), in pixels; otherwise it keeps its size.
    void Update() override;
};

}  // namespace Velmora::Plus
