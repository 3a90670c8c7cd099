#include "services/bad_size.h"

#include "platform/engine.h"

namespace Velmora::Plus {

void BADSize::Start() {
    imgRT = &transform();
    imgRT->pivot = {0.5f, 0};
    imgRT->anchoredPosition = {0, 0};
    imgRT->localZ = 0;
}

void BADSize::Update() {
    if (!imgRT)
        return;
    int width = engine::ScreenWidth();
    int height = engine::ScreenHeight();
    if (width <= 0)
        return;
    // Compared and truncated in 32-bit floats, so that a screen of exactly 1.65 does not count.
    float r = static_cast<float>(height) / static_cast<float>(width);
    if (!(r > 1.65f))
        return;
    int k = static_cast<int>(r * 10.0f);
    int h = height / k;
    imgRT->sizeDelta = {static_cast<float>(width), static_cast<float>(h)};
}

}  // namespace Velmora::Plus
