// Small components that only change how the interface looks: they read what the game shows and
// arrange or fade the widgets around it, and never touch the game's state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

// Shows its graphics only while the watched text has something to show (or, with whileEmpty,
// only while it is empty: a stand-in for a value that is not there yet).
class ShowWhileFilled final : public engine::Component {
  public:
    engine::Ref<engine::Text> watched;
    std::vector<engine::Ref<engine::Graphic>> shown;
    bool whileEmpty = false;

    void Start() override { Update(); }
    void Update() override;
};

// Brings an effect picture (a puff, a star burst) to life over the time it is shown: it grows
// from fromScale to toScale in its first growSeconds (overshooting a little when pop is set), and
// fades out from fadeAt seconds until just before its owner removes it at lifetime. Driven by a
// tween, so the desktop loop keeps drawing while it plays.
class EffectMotion final : public engine::Component {
  public:
    float lifetime = 1;
    float fromScale = 1, toScale = 1;
    float growSeconds = 0.25f;
    bool pop = false;
    float fadeAt = 0.5f;

    void Awake() override;

  private:
    void Apply(float seconds);
};

// Shows its object's picture only while the object holds something (a child): a place that waits
// empty, such as the power-up tile, is not drawn as a box nobody can use.
class ShowWhileHolding final : public engine::Component {
  public:
    void Start() override { Update(); }
    void Update() override;
};

// Draws its graphics faded while dimmed() holds: a control that does nothing at the moment says
// so (the bomb video is offered only while the trash is empty).
class FadeWhile final : public engine::Component {
  public:
    std::function<bool()> dimmed;
    std::vector<engine::Ref<engine::Graphic>> graphics;
    float dimAlpha = 0.4f;

    void Start() override { Update(); }
    void Update() override;
};

// Lays the active children of its object out side by side, centred, spacing apart (canvas units
// between their edges): a row of buttons stays centred when one of them is hidden.
class RowLayout final : public engine::Component {
  public:
    float spacing = 40;

    void Start() override { Update(); }
    void Update() override;
};

// Shows which language button of the language panel is the language the texts are in: that
// button takes the chosen colours, the others the plain ones. Sits on the panel's list of
// buttons, whose labels are each button's first text.
class MarkCurrentLanguage final : public engine::Component {
  public:
    engine::Color plainFace, plainText, chosenFace, chosenText;

    void Start() override { Update(); }
    void Update() override;

  private:
    std::string shown_;
    int buttons_ = -1;
};

}  // namespace Velmora::Tessaly
