/*
 * Takes the power-up's rectangle at start and centres it on request; CenterImage uses transform()
 * directly while rectTransform is empty.
 */
#include "pieces/powerup.h"

namespace Velmora::Tessaly {

void Powerup::Start() {
    rectTransform = &transform();
    isDraggable = true;
}

void Powerup::CenterImage() {
    engine::RectTransform& rect = rectTransform ? *rectTransform : transform();
    rect.pivot = centerPivot;
    rect.anchorMax = centerPivot;
    rect.anchorMin = centerPivot;
}

}  // namespace Velmora::Tessaly
