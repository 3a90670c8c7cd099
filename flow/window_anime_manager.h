// The opening and closing motion of a pop-up panel: the window slides in from the left over a
// darkening backdrop, and out to the right while the backdrop clears.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

// Sits on the panel owner's object (the game-over panel, the rate panel); plays no sound.
class WindowAnimeManager final : public engine::Component {
  public:
    // The full-screen backdrop; only its colour moves. May be absent.
    engine::Ref<engine::Image> MainUIBG;
    // The panel's root, switched off when the closing motion ends.
    engine::Ref<engine::GameObject> MainUI;
    // The window that slides; only its anchored x moves. May be absent.
    engine::Ref<engine::GameObject> WindowUI;
    // Seconds of every timed motion here.
    float AnimeDuration = 0.35f;

    // The window jumps to x -700 and slides to 0; the backdrop goes from clear to half-dark
    // black, both over AnimeDuration. The owner activates the root first.
    void ShowWindowAnime();
    // The window slides from where it is to x +700 and the backdrop clears over AnimeDuration;
    // then HideMainUI. Without a backdrop the root is never switched off.
    void HideWindowAnime();
    // With reduced motion the window stays in place and only the backdrop fades, over 0.15 s.
    // Switches MainUI off.
    void HideMainUI();

  private:
    // A motion still running when the next one starts is stopped, so a panel closed and opened
    // again at once is not switched off by the old closing motion's end.
    void StopRunning();
    std::vector<int> running_;
};

}  // namespace Velmora::Tessaly
