// The rate prompt: every third restart asks the player to rate the game, first through the
// store's in-app review, then through the game's own rate panel.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace Velmora::Plus {

// Sits on the rate panel, beside its WindowAnimeManager. Its state lives in three stored
// integers: "AutoShowRate" (1: never prompt again), "ShowRate" (the counter 0, 1, 2) and
// "InAppRate" (1: an in-app review went through, so later prompts use the own panel).
class RateUsMangaer final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> RateUI;
    // The panel's button that stops the automatic prompts.
    engine::Ref<engine::GameObject> NeverBtn;
    // The game's store page; the settings' storePageLink + androidPackage unless the scene set
    // one.
    std::string Link;
    // The same page on the store's web site, for a system that cannot open the store app (the
    // browser); the settings' storeWebPageLink + androidPackage unless the scene set one.
    std::string WebLink;

    // Publishes this component: engine::Instance<RateUsMangaer>().
    void Awake() override;
    // Hides the panel (with its sound and motion) once at every start of the scene.
    void Start() override;

    // Counts a restart; on every third, prompts (own panel with the never button after an
    // in-app review went through, else the in-app review). Saves the store. Nothing happens
    // once the prompts are stopped.
    void RateUIAutoShow();
    // Opens the panel with its motion; the never button keeps its visibility.
    void RateUIShow();
    // Plays "BackButton", hides the never button and closes the panel with its motion.
    void RateUIHide();
    // Stops the automatic prompts for good (saved at once) and hides the panel.
    void NeverShow();
    // Opens the store page, then NeverShow.
    void OpenUrl();
    // Starts the in-app review flow.
    void OpenReview();

  private:
    // Requests the review flow; on failure logs "requestFlowOperation:<code>" and shows the own
    // panel with the never button; otherwise launches it and, once launched without error,
    // stores "InAppRate" = 1. Ends with the component.
    engine::Routine IE_Review();
    void ShowOwnPanelWithNeverButton();
};

}  // namespace Velmora::Plus
