/*
 * Turns calls, pointer events and the screen's size into plain widget state: alpha, held flag,
 * anchors and scale. Fades run through the engine's tweens, while CanvasScaler recomputes its
 * whole rectangle on every Fit, so a resized screen needs no event.
 */
#include "platform/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/rect_transform.h"

namespace engine {

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Tweens& tweens = engine().tweens();
    tweens.Cancel(fadeTween_);
    // Shared by both callbacks: capture stores the starting alpha that apply blends from. Fading 1
    // to 0, p = 0.25 gives 0.75.
    auto from = std::make_shared<float>(canvasAlpha);
    Tweens::Setup setup;
    setup.owner = lifeToken();
    setup.capture = [this, from] { *from = canvasAlpha; };
    setup.apply = [this, from, alpha](float p) { canvasAlpha = *from + (alpha - *from) * p; };
    setup.duration = duration;
    setup.unscaled = ignoreTimeScale;
    setup.ease = Ease::Linear;
    fadeTween_ = tweens.Start(std::move(setup));
}

float Graphic::DrawAlpha() const {
    // The inner clamp comes first so that a canvasAlpha of 3 leaves a colour alpha of 0.5 at 0.5
    // instead of raising it to 1.
    return std::clamp(color.a * std::clamp(canvasAlpha, 0.0f, 1.0f), 0.0f, 1.0f);
}

void Button::Click() {
    auto actions = onClick;  // an action may change the list
    for (auto& a : actions)
        if (a)
            a();
}

void Button::OnPointerClick(PointerEventData&) {
    if (interactable)
        Click();
}

void Button::OnPointerDown(PointerEventData&) {
    pressed_ = interactable;
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

void Slider::SetValue(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    if (fillRect) {
        fillRect->anchorMin.x = 0;
        fillRect->anchorMax.x = value_;
    }
}

void CanvasScaler::SetMatchWidthOrHeight(float weight) {
    match_ = std::clamp(weight, 0.0f, 1.0f);
    Fit();
}

void CanvasScaler::Fit() {
    float w = static_cast<float>(engine().backend().ScreenWidth());
    float h = static_cast<float>(engine().backend().ScreenHeight());
    // Keeps the last good fit; a zero here would reach the divisions and logarithms below.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return;
    const float screenW = w;
    if (keepReferenceShape)
        w = std::min(w, h * referenceResolution.x / referenceResolution.y);
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    // The blend averages logarithms: ratios 1 and 4 at weight 0.5 give 2, not 2.5.
    scale_ = fitWhole ? std::min(w / referenceResolution.x, h / referenceResolution.y)
                      : std::exp2(logW + (logH - logW) * match_);
    RectTransform& rect = transform();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {w / scale_, h / scale_};
    rect.localScale = {scale_, scale_, 1};
    rect.localEulerAngles = {0, 0, 0};
    // Centred on the full width, not the narrowed w, which keeps the column in the middle.
    rect.anchoredPosition = {screenW / 2, h / 2};
}

}  // namespace engine
