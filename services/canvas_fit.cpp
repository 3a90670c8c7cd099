/*
 * Compares the screen's shape with the design's once, in Start, and sets the scaler's match weight
 * to 1 or 0.
 */
#include "services/canvas_fit.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace Velmora::Plus {

void CanvasFit::Start() {
    GameCanvas = GetComponent<engine::CanvasScaler>();
    if (!GameCanvas) {
        engine::Log::Error("CanvasFit on " + gameObject().name + " finds no interface scaler");
        return;
    }
    // Cast before dividing: in whole numbers 1920 / 1080 would give 1.
    SystemNum =
        static_cast<float>(engine::ScreenHeight()) / static_cast<float>(engine::ScreenWidth());
    CanvasNum = GameCanvas->referenceResolution.y / GameCanvas->referenceResolution.x;
    SetCanvasBySize();
}

void CanvasFit::SetCanvasBySize() {
    // With a 1080 x 1920 reference (1.78), a 1536 x 2048 screen (1.33) matches by height.
    if (SystemNum < CanvasNum)
        SetMatch1();
    else
        SetMatch0();
}

void CanvasFit::SetMatch1() {
    if (GameCanvas)
        GameCanvas->SetMatchWidthOrHeight(1);
}

void CanvasFit::SetMatch0() {
    if (GameCanvas)
        GameCanvas->SetMatchWidthOrHeight(0);
}

}  // namespace Velmora::Plus
