// Interface widgets: data that the backend draws in hierarchy order (later siblings on top).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event_system.h"
#include "platform/math.h"
#include "platform/texture.h"

namespace engine {

// Something drawn in a rectangle. raycastTarget decides whether it catches pointer hits.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // An extra alpha factor, faded by CrossFadeAlpha; values of 1 or more draw fully opaque.
    float canvasAlpha = 1;

    // Fades canvasAlpha linearly towards alpha over duration seconds, on unscaled time when
    // ignoreTimeScale is set; a later fade replaces a running one.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // The alpha the backend draws with: colour alpha times canvasAlpha clamped to 0..1.
    float DrawAlpha() const;

  private:
    int fadeTween_ = 0;
};

// c as a Graphic, or null when it is none (without a run-time type look-up).
inline Graphic* AsGraphic(Component* c) {
    return c && c->isGraphic() ? static_cast<Graphic*>(c) : nullptr;
}
inline const Graphic* AsGraphic(const Component* c) {
    return c && c->isGraphic() ? static_cast<const Graphic*>(c) : nullptr;
}

// A picture by name, tinted by colour. An empty name draws a plain rectangle of the colour.
class Image final : public Graphic {
  public:
    std::string sprite;
    // Draw the rectangle with rounded corners of this radius (canvas units); 0 for square.
    float cornerRadius = 0;
};

enum class TextAlign { Left, Center, Right };

// A line (or lines) of text. Texts do not catch pointer hits unless asked to.
class Text final : public Graphic {
  public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 40;
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    // Long lines break at the rectangle's width. Without wrapping only "\n" breaks a line, and a
    // line too long for the rectangle shrinks the text instead (a button's label is never split
    // in the middle of a word).
    bool wrap = true;
};

// A texture drawn in the rectangle.
class RawImage final : public Graphic {
  public:
    std::shared_ptr<Texture> texture;
};

// Runs its click actions when tapped; tells the backend while it is held down.
class Button final : public Component,
                     public IPointerClickHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler {
  public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> action) { onClick.push_back(std::move(action)); }
    // Runs every click action, as a tap does.
    void Click();
    bool pressed() const { return pressed_; }

    void OnPointerClick(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

  private:
    bool pressed_ = false;
};

// A meter from 0 to 1; its fill rectangle's right anchor follows the value.
class Slider final : public Component {
  public:
    Ref<RectTransform> fillRect;

    float value() const { return value_; }
    // Sets the value, clamped to 0..1, and moves the fill.
    void SetValue(float value);
    void Start() override { SetValue(value_); }

  private:
    float value_ = 0;
};

// The hit-test switch: while blocksHits is false, this object and all its children are invisible
// to the pointer's hit test (they are still drawn).
class HitTestSwitch final : public Component {
  public:
    bool blocksHits = true;
};

// A root of drawing: the backend draws every active canvas, lowest sortingOrder first. A canvas
// on an object inside another canvas, with overrideSorting set, lifts that object and its
// children out of their parent's drawing into a layer of their own at its sortingOrder (effects
// above the tiles that follow their own, panels above the effects).
class Canvas final : public Component {
  public:
    int sortingOrder = 0;
    bool overrideSorting = false;
};

// Fits a canvas to the screen: canvas units are scaled so that the reference resolution fills
// the screen's width (weight 0), its height (weight 1) or a blend between them (geometric).
class CanvasScaler final : public Component {
  public:
    Vec2 referenceResolution{1080, 1920};
    // When set, the canvas is never wider than the reference shape: on a screen wider than that
    // it covers a centred column of the reference shape, the whole height (other canvases may
    // fill the sides); a narrower screen is covered whole, as without it.
    bool keepReferenceShape = false;
    // When set, the whole reference resolution is always on the screen, whatever the weight: the
    // scale is the smaller of the width's and the height's, and the canvas grows along the other
    // side.
    bool fitWhole = false;

    float matchWidthOrHeight() const { return match_; }
    // Sets the weight and refits the canvas at once.
    void SetMatchWidthOrHeight(float weight);
    // Pixels per canvas unit for the current screen.
    float scaleFactor() const { return scale_; }
    // Lays the canvas's rectangle over the whole screen (or its centred column, see above).
    void Fit();

    void Awake() override { Fit(); }
    void Update() override { Fit(); }

  private:
    float match_ = 0;
    float scale_ = 1;
};

}  // namespace engine
