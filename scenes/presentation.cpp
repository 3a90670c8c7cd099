/*
 * Drives the looks of widgets by writing alpha, colour, scale or position. All but one of these
 * components poll in Update, so the code that changes a text, a child or the language need not
 * notify them. The exception, the effect's motion, starts a tween once in Awake and works out
 * scale and alpha afresh from the elapsed seconds at each step.
 */
#include "scenes/presentation.h"

#include <algorithm>

#include "flow/interface_state.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"
#include "platform/tween.h"

namespace Velmora::Tessaly {

void ShowWhileFilled::Update() {
    const bool filled = watched && !watched->text.empty();
    // The flag inverts the test: an empty text gives 0 normally and 1 with whileEmpty. A missing
    // text counts as empty.
    float alpha = filled != whileEmpty ? 1.0f : 0.0f;
    for (auto& graphic : shown)
        if (graphic)
            graphic->canvasAlpha = alpha;
}

void EffectMotion::Awake() {
    // Nothing shows until the first step of the motion has placed it.
    if (auto* image = GetComponent<engine::Image>())
        image->canvasAlpha = 0;
    engine::Tweens::Setup setup;
    setup.owner = lifeToken();
    setup.capture = [] {};
    // The tween runs linearly so that progress times lifetime is the elapsed seconds; Apply does
    // its own easing. The duration is copied below, so lifetime must be set before Awake runs.
    setup.apply = [this](float progress) { Apply(progress * lifetime); };
    setup.duration = lifetime;
    setup.ease = engine::Ease::Linear;
    engine().tweens().Start(std::move(setup));
}

void EffectMotion::Apply(float seconds) {
    // A growSeconds of 0 means full size at once and avoids dividing by zero.
    float g = growSeconds > 0 ? std::clamp(seconds / growSeconds, 0.0f, 1.0f) : 1.0f;
    float eased;
    if (pop) {
        // Ease out with a small overshoot ("back" curve).
        constexpr float c = 1.7f;
        // As u goes from -1 to 0 the curve runs from 0 to 1, peaking near 1.1 at about g = 0.58.
        float u = g - 1;
        eased = 1 + (c + 1) * u * u * u + c * u * u;
    } else {
        eased = 1 - (1 - g) * (1 - g) * (1 - g);
    }
    float scale = fromScale + (toScale - fromScale) * eased;
    engine::Vec3& local = transform().localScale;
    local.x = scale;
    local.y = scale;
    // Gone a frame before its removal, so it never vanishes at full strength.
    float end = std::max(fadeAt + 0.01f, lifetime - 0.05f);
    // With the defaults, fadeAt 0.5 and lifetime 1, end is 0.95 and alpha is one half at 0.725
    // seconds. The 0.01 above keeps the divisor positive when fadeAt lies close to lifetime.
    float alpha =
        seconds <= fadeAt ? 1.0f : std::clamp(1 - (seconds - fadeAt) / (end - fadeAt), 0.0f, 1.0f);
    if (auto* image = GetComponent<engine::Image>())
        image->canvasAlpha = alpha;
}

void ShowWhileHolding::Update() {
    if (auto* image = GetComponent<engine::Image>())
        image->canvasAlpha = gameObject().childCount() > 0 ? 1.0f : 0.0f;
}

void FadeWhile::Update() {
    // An unset dimmed is tested first, as calling an empty std::function throws; it leaves the
    // graphics at full strength.
    float alpha = dimmed && dimmed() ? dimAlpha : 1.0f;
    for (auto& graphic : graphics)
        if (graphic)
            graphic->canvasAlpha = alpha;
}

void RowLayout::Update() {
    engine::GameObject& row = gameObject();
    float width = 0;
    int count = 0;
    for (int i = 0; i < row.childCount(); ++i)
        if (engine::GameObject* child = row.GetChild(i); child->activeSelf()) {
            width += child->transform().size().x;
            ++count;
        }
    if (count == 0)
        return;
    // Left edge of the centred row. Widths 100 and 200 with spacing 40 make 340, so x starts at
    // -170 and the centres land at -120 and 70.
    float x = -(width + spacing * static_cast<float>(count - 1)) / 2;
    for (int i = 0; i < row.childCount(); ++i)
        if (engine::GameObject* child = row.GetChild(i); child->activeSelf()) {
            engine::RectTransform& rect = child->transform();
            float w = rect.size().x;
            // Only x is written, as the child's middle measured from the row's middle, so children
            // need to be anchored and pivoted at the centre.
            rect.anchoredPosition.x = x + w / 2;
            x += w + spacing;
        }
}

void MarkCurrentLanguage::Update() {
    std::string language = InterfaceLanguage(engine());
    engine::GameObject& list = gameObject();
    // Recolours only when the language or the number of buttons changes; buttons_ starts at -1,
    // which no count equals, so the first call goes through. Colours set later wait for the next
    // such change.
    if (language == shown_ && list.childCount() == buttons_)
        return;
    shown_ = language;
    buttons_ = list.childCount();
    for (int i = 0; i < list.childCount(); ++i) {
        engine::GameObject& button = *list.GetChild(i);
        // Matches by object name, so a button must be named exactly as its language; with no match
        // they all turn plain.
        bool chosen = button.name == language;
        if (auto* face = button.GetComponent<engine::Image>())
            face->color = chosen ? chosenFace : plainFace;
        if (auto* label = button.GetComponentInChildren<engine::Text>())
            label->color = chosen ? chosenText : plainText;
    }
}

}  // namespace Velmora::Tessaly
