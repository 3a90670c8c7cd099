// The game screen's two arrangements. On a window taller than wide (and a square one) the game is
// a portrait column: the top bar above the board, the tools below it. On a window wider than tall
// the board stands on the left and the controls in a column on its right, so that the board takes
// the window's whole height: on a phone turned on its side the tiles are as large as when it is
// held upright, where before they shrank to the height of a portrait column.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

class LandscapeLayout final : public engine::Component {
  public:
    // The canvas of the side-by-side arrangement: the board's square of 1080 units on the left,
    // the column of controls, 840 units wide, on its right.
    static constexpr engine::Vec2 kCanvasSize{1920, 1080};
    static constexpr float kColumnLeft = 1080;
    // Room kept above and below a pop-up panel's window on a canvas too low for it.
    static constexpr float kPanelMargin = 40;

    // Where a rectangle goes in the side-by-side arrangement (anchors, position, size).
    struct Place {
        engine::Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
    };

    // The canvas's scaler: its reference resolution is the portrait one as built, and becomes
    // kCanvasSize while the window is wider than tall. It fits the canvas whole (fitWhole).
    engine::Ref<engine::CanvasScaler> scaler;

    // Moves rect to landscape while the window is wider than tall, and back to where it was
    // when this was called (as built) otherwise.
    void Add(engine::RectTransform& rect, const Place& landscape);
    // A pop-up panel's root, stretched over the canvas: whenever the canvas is too low for the
    // panel's window (the height it reaches above and below the canvas's middle, as built, and
    // kPanelMargin), the root is scaled down whole about the canvas's centre, still covering the
    // canvas, so that its window keeps the measures it was built with.
    void AddPanel(engine::RectTransform& root);

    // True when a window of this size in pixels gets the side-by-side arrangement: when it is
    // wider than tall, where the board beside the controls is larger than in a portrait column.
    static bool WantsLandscape(int width, int height);
    bool landscape() const { return landscape_; }

    // Follows the window's shape every frame, after the scaler has fitted the canvas.
    void Update() override;

  private:
    struct Entry {
        engine::Ref<engine::RectTransform> rect;
        Place portrait, landscape;
    };
    void Arrange(bool landscape);
    void FitPanels();

    std::vector<Entry> entries_;
    struct Panel {
        engine::Ref<engine::RectTransform> root;
        float height;  // what it needs about the canvas's middle
    };
    std::vector<Panel> panels_;
    engine::Vec2 portraitCanvas_{0, 0};
    bool landscape_ = false;
};

}  // namespace Velmora::Tessaly
