#include "scenes/landscape_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace Velmora::Tessaly {

namespace {

LandscapeLayout::Place PlaceOf(const engine::RectTransform& rect) {
    return {rect.anchorMin, rect.anchorMax, rect.anchoredPosition, rect.sizeDelta};
}

void Put(engine::RectTransform& rect, const LandscapeLayout::Place& place) {
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.anchoredPosition = place.anchoredPosition;
    rect.sizeDelta = place.sizeDelta;
}

}  // namespace

void LandscapeLayout::Add(engine::RectTransform& rect, const Place& landscape) {
    entries_.push_back({&rect, PlaceOf(rect), landscape});
    if (landscape_)
        Put(rect, landscape);
}

void LandscapeLayout::AddPanel(engine::RectTransform& root) {
    // Twice the furthest reach of a child placed about the middle (the window, its backdrops
    // are stretched).
    float reach = 0;
    for (const auto& child : root.gameObject().children()) {
        const engine::RectTransform& rect = child->transform();
        if (rect.anchorMin != rect.anchorMax)
            continue;
        reach = std::max(reach, std::abs(rect.anchoredPosition.y) + rect.size().y / 2);
    }
    panels_.push_back({&root, 2 * reach + 2 * kPanelMargin});
}

bool LandscapeLayout::WantsLandscape(int width, int height) {
    // The board's pixels per canvas unit: in the portrait column min(w / 1080, h / 1920), side by
    // side min(w / 1920, h / 1080); the second is the larger exactly when w > h.
    return width > height && height > 0;
}

void LandscapeLayout::Update() {
    const bool wanted =
        WantsLandscape(engine().backend().ScreenWidth(), engine().backend().ScreenHeight());
    if (wanted != landscape_)
        Arrange(wanted);
    FitPanels();
}

void LandscapeLayout::Arrange(bool landscape) {
    landscape_ = landscape;
    if (scaler) {
        if (portraitCanvas_.x <= 0)
            portraitCanvas_ = scaler->referenceResolution;
        scaler->referenceResolution = landscape ? kCanvasSize : portraitCanvas_;
        scaler->Fit();
    }
    for (Entry& entry : entries_)
        if (entry.rect)
            Put(*entry.rect, landscape ? entry.landscape : entry.portrait);
}

void LandscapeLayout::FitPanels() {
    const engine::Vec2 canvas = transform().size();
    for (Panel& panel : panels_) {
        if (!panel.root)
            continue;
        const float scale =
            canvas.y > 0 && panel.height > 0 ? std::min(1.0f, canvas.y / panel.height) : 1.0f;
        // Stretched over the canvas: this size beyond it, scaled back, covers the canvas exactly.
        panel.root->sizeDelta = canvas * (1 / scale - 1);
        panel.root->localScale = {scale, scale, 1};
    }
}

}  // namespace Velmora::Tessaly
