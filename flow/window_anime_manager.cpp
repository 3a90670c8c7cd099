/*
 * Runs the tweens that open and close a panel and remembers their ids, so that a new motion can
 * first cancel the one before it. Showing places the window and then slides it in; hiding slides
 * it out and lets the end of the backdrop's fade switch the root off.
 */
#include "flow/window_anime_manager.h"

#include "core/motion.h"
#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/tween.h"

namespace Velmora::Tessaly {

namespace {
constexpr float kOffScreenX = 700;
constexpr engine::Color kClear{0, 0, 0, 0};
constexpr engine::Color kDim{0, 0, 0, 0.5f};
// With reduced motion the window does not slide; only the backdrop fades, this quickly.
constexpr float kShortFade = 0.15f;
}  // namespace

void WindowAnimeManager::StopRunning() {
    // Ids stay in the list after their motion has ended, so Cancel may also be given finished
    // ones.
    for (int id : running_)
        engine().tweens().Cancel(id);
    running_.clear();
}

void WindowAnimeManager::ShowWindowAnime() {
    StopRunning();
    const bool still = ReducedMotion();
    const float fade = still ? kShortFade : AnimeDuration;
    if (WindowUI) {
        engine::RectTransform& rect = WindowUI->transform();
        // The move of zero seconds sets the starting place. With reduced motion it goes straight
        // to 0, which also brings back a window that an earlier closing left at 700.
        running_.push_back(engine::Tweens::MoveAnchoredX(rect, still ? 0 : -kOffScreenX, 0));
        if (!still)
            running_.push_back(engine::Tweens::MoveAnchoredX(rect, 0, AnimeDuration));
    }
    if (MainUIBG) {
        running_.push_back(engine::Tweens::FadeColor(*MainUIBG, kClear, 0));
        running_.push_back(engine::Tweens::FadeColor(*MainUIBG, kDim, fade));
    }
}

void WindowAnimeManager::HideWindowAnime() {
    StopRunning();
    const bool still = ReducedMotion();
    if (WindowUI && !still)
        running_.push_back(
            engine::Tweens::MoveAnchoredX(WindowUI->transform(), kOffScreenX, AnimeDuration));
    if (MainUIBG) {
        engine::Ref<WindowAnimeManager> self = this;  // the backdrop may outlive this object
        float fade = still ? kShortFade : AnimeDuration;
        running_.push_back(engine::Tweens::FadeColor(*MainUIBG, kClear, fade, [self] {
            if (self)
                self->HideMainUI();
        }));
    }
}

void WindowAnimeManager::HideMainUI() {
    if (MainUI)
        MainUI->SetActive(false);
}

}  // namespace Velmora::Tessaly
