// The bomb and trash tools beside the board: their counters, display, the waiting bomb, and
// the throwing away of the piece on offer.
#pragma once

#include "core/game_events.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/widgets.h"

namespace Velmora::Tessaly {

// One per game scene. The display follows the counters only through SetSlider and SetBomb;
// setting a counter directly changes no display.
class ExtraManager final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> powerup;
    // The trash meter, 0 to 1.
    engine::Ref<engine::Slider> trash;
    // Trash counter: 0 (empty), 5 (used once), 10 (full).
    int trashNum = 0;
    // Bombs in stock.
    int bombNum = 0;
    engine::Ref<engine::Text> bombNumTxt;
    engine::Ref<engine::GameObject> clearTxt;
    engine::Ref<engine::GameObject> deleteTxt;
    engine::Ref<engine::GameObject> trashImg;
    engine::Ref<engine::GameObject> trashvideoImg;
    // The bomb control, shown while the stock is empty.
    engine::Ref<engine::GameObject> bombBtn;
    // Shown while bombs are in stock.
    engine::Ref<engine::GameObject> bombBg;
    // The bomb: a draggable power-up of kind Bomb.
    engine::Prefab bombPrefab;
    // Where the waiting bomb lies.
    engine::Ref<engine::GameObject> holder;
    // The starting tile; the piece on offer is its child at index 2.
    engine::Ref<engine::GameObject> tileHolder;
    // Plays when a bomb is earned.
    engine::Ref<engine::ParticleSystem> bombPS;
    // Plays when the trash throws a piece away.
    engine::Ref<engine::ParticleSystem> tilePS;

    // Publishes this component: engine::Instance<ExtraManager>().
    void Awake() override;
    // Shows both counters and stops both particle effects.
    void Start() override;

    // Shows trash counter num: the meter at num / 10, the video icon and clear label when full.
    void SetSlider(int num);
    // Shows bomb stock num ("x<num>") and, while num is not 0, keeps a bomb waiting in holder.
    void SetBomb(int num);
    // One more bomb: counts it, shows it and plays the bomb particles.
    void AddBomb();
    // One bomb less: counts it and shows it; a further bomb waits while stock remains.
    void RemoveBomb();
    // Throws the piece on offer away (trash 0 -> 5 -> 10, particles), or asks for the trash
    // video when the trash is full. Nothing on offer: nothing changes.
    void TrashClear();
    // Asks for the bomb video while the trash counter is 0; otherwise does nothing.
    void NewBomb();
    // Takes the piece on offer off the starting tile at once and destroys it without points;
    // false when nothing was on offer.
    bool KillOneBox();

  private:
    // Emits VideoWanted; logs an error when the scene has nothing to show it.
    void AskForVideo(GameEvents::VideoWanted::Reward reward);
};

}  // namespace Velmora::Tessaly
