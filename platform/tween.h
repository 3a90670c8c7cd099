// Tweens: a value moved towards a target over a duration, one step per frame.
#pragma once

#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class Graphic;
class RectTransform;

enum class Ease { Linear, OutQuad };

// The engine's tweens, advanced in the tween step of every frame, in the order they were started.
// A tween takes its starting value on its first update (the frame it was started in), so tweens
// of one property started together run one after the other as a sequence of jumps and moves; it
// then advances by each later frame's duration. A tween of 0 seconds sets its value on its first
// update. When a tween reaches its target its completion action runs. A tween whose owner has
// been destroyed is dropped without its completion action.
class Tweens {
  public:
    // The default curve: eases out (fast start, gentle arrival), as pop-up panels look best.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    struct Setup {
        LifeToken owner;                   // the tween ends, silently, with this object
        std::function<void()> capture;     // reads the starting value
        std::function<void(float)> apply;  // applies the eased progress 0..1
        float duration = 0;
        bool unscaled = false;
        Ease ease = kDefaultEase;
        std::function<void()> onComplete;
    };

    // Starts a tween; returns its id (never 0).
    int Start(Setup setup);
    // Stops a tween without its completion action; unknown ids are ignored.
    void Cancel(int id);
    bool IsRunning(int id) const;
    // Advances every tween by one frame.
    void Step(float deltaTime, float unscaledDeltaTime);
    bool empty() const { return tweens_.empty(); }

    // Moves a rectangle's anchored x to target.
    static int MoveAnchoredX(RectTransform& rect, float target, float duration,
                             std::function<void()> onComplete = {});
    // Fades a widget's colour to target.
    static int FadeColor(Graphic& graphic, Color target, float duration,
                         std::function<void()> onComplete = {});

  private:
    struct Running {
        int id;
        Setup setup;
        bool begun = false;
        float elapsed = 0;
    };
    std::vector<Running> tweens_;
    int nextId_ = 1;
};

}  // namespace engine
