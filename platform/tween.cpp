/*
 * Runs timed changes of values, such as a position or a colour. MoveAnchoredX and FadeColor pack
 * their work into a Setup, Start queues it, and each Step applies the eased progress, sweeps ended
 * tweens and then runs the completions. The start value is read on a tween's first step, not when
 * it is queued.
 */
#include "platform/tween.h"

#include <algorithm>
#include <memory>

#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/widgets.h"

namespace engine {

namespace {
float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            // Fast at first, then slowing: t = 0.5 gives 0.75.
            return 1 - (1 - t) * (1 - t);
    }
    return t;
}
}  // namespace

int Tweens::Start(Setup setup) {
    int id = nextId_++;
    tweens_.push_back({id, std::move(setup)});
    return id;
}

void Tweens::Cancel(int id) {
    // Only marks the entry: erasing here would shift the indexes if a callback cancels during
    // Step.
    for (auto& t : tweens_)
        if (t.id == id)
            t.id = -1;  // swept at the next step; never completes
}

bool Tweens::IsRunning(int id) const {
    // Cancelled entries carry -1 until they are swept, so a query for -1 must not match them.
    return id > 0 &&
           std::any_of(tweens_.begin(), tweens_.end(), [id](auto& t) { return t.id == id; });
}

void Tweens::Step(float deltaTime, float unscaledDeltaTime) {
    // Completions wait until the list is swept, so they can start or cancel tweens freely.
    std::vector<std::function<void()>> completions;
    // Index loop: a capture or apply may start another tween, which waits for the next step.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        if (tweens_[i].id < 0)
            continue;
        // Checked before capture and apply, which hold plain pointers to the component.
        if (tweens_[i].setup.owner && !tweens_[i].setup.owner->alive) {
            tweens_[i].id = -1;
            continue;
        }
        if (!tweens_[i].begun) {
            tweens_[i].begun = true;
            // The first step adds no time: with steps of 0.5, a tween of length 1 gets progress 0,
            // 0.5 and 1.
            tweens_[i].elapsed = 0;
            if (tweens_[i].setup.capture)
                tweens_[i].setup.capture();
        } else {
            tweens_[i].elapsed += tweens_[i].setup.unscaled ? unscaledDeltaTime : deltaTime;
        }
        // Taken only after capture, which may start a tween and so move the vector's elements.
        Running& t = tweens_[i];
        // A duration of 0 or less skips the division and lands on the target in the first step.
        float progress = t.setup.duration <= 0 ? 1 : std::min(1.0f, t.elapsed / t.setup.duration);
        // A copy, because apply may grow the vector while it runs; t is not used after that call.
        auto apply = t.setup.apply;
        float eased = Curve(t.setup.ease, progress);
        if (progress >= 1) {
            completions.push_back(std::move(t.setup.onComplete));
            t.id = -1;
        }
        if (apply)
            apply(eased);
    }
    std::erase_if(tweens_, [](const Running& t) { return t.id < 0; });
    for (auto& done : completions)
        if (done)
            done();
}

int Tweens::MoveAnchoredX(RectTransform& rect, float target, float duration,
                          std::function<void()> onComplete) {
    // Shared by the two lambdas: capture fills it in and apply reads it at each step.
    auto from = std::make_shared<float>(0);
    RectTransform* r = &rect;
    Setup setup;
    setup.owner = rect.lifeToken();
    setup.capture = [r, from] { *from = r->anchoredPosition.x; };
    setup.apply = [r, from, target](float p) {
        // From 10 to 30, p = 0.25 gives 15.
        r->anchoredPosition.x = *from + (target - *from) * p;
    };
    setup.duration = duration;
    setup.onComplete = std::move(onComplete);
    return rect.engine().tweens().Start(std::move(setup));
}

int Tweens::FadeColor(Graphic& graphic, Color target, float duration,
                      std::function<void()> onComplete) {
    auto from = std::make_shared<Color>();
    Graphic* g = &graphic;
    Setup setup;
    setup.owner = graphic.lifeToken();
    setup.capture = [g, from] { *from = g->color; };
    setup.apply = [g, from, target](float p) { g->color = Color::Lerp(*from, target, p); };
    setup.duration = duration;
    setup.onComplete = std::move(onComplete);
    return graphic.engine().tweens().Start(std::move(setup));
}

}  // namespace engine
