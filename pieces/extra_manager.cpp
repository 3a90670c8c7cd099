/*
 * Keeps the trash and bomb counters and redraws their controls after each change. The methods that
 * change a counter update it first and then pass it to SetSlider or SetBomb. The trash counter
 * also decides which video may be asked for: the bomb video at 0, the clearing video at 10.
 */
#include "pieces/extra_manager.h"

#include <string>

#include "core/game_events.h"
#include "core/motion.h"
#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/log.h"
#include "platform/rect_transform.h"

namespace Velmora::Tessaly {

namespace {
void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
    if (obj)
        obj->SetActive(shown);
}
}  // namespace

void ExtraManager::Awake() {
    engine::Publish(*this);
}

void ExtraManager::Start() {
    SetSlider(trashNum);
    SetBomb(bombNum);
    if (bombPS)
        bombPS->Stop();
    if (tilePS)
        tilePS->Stop();
}

void ExtraManager::SetSlider(int num) {
    // The counter runs to 10 and the meter to 1, so one use (5) shows as 0.5. The cast keeps the
    // division from dropping the fraction.
    if (trash)
        trash->SetValue(static_cast<float>(num) / 10.0f);
    bool full = num == 10;
    Show(trashImg, !full);
    Show(trashvideoImg, full);
    Show(clearTxt, full);
    Show(deleteTxt, !full);
}

void ExtraManager::SetBomb(int num) {
    if (num == 0) {
        if (bombNumTxt)
            bombNumTxt->gameObject().SetActive(false);
        Show(bombBtn, true);
        Show(bombBg, false);
        return;
    }
    if (bombNumTxt) {
        bombNumTxt->gameObject().SetActive(true);
        bombNumTxt->text = "x" + std::to_string(num);
    }
    Show(bombBtn, false);
    Show(bombBg, true);
    // Only one bomb object waits, whatever the stock: with 3 in stock the text reads "x3" and
    // holder has one child. After a bomb is used, the next one appears only if the used one has
    // left holder before this call.
    if (!holder || holder->childCount() > 0 || !bombPrefab)
        return;
    engine::GameObject& bomb = engine::Instantiate(bombPrefab, {0, 0, 0});
    bomb.SetParent(holder.get(), true);
    bomb.transform().SetLocalPosition({0, 0, 0});
    bomb.transform().localScale = {1, 1, 1};
}

void ExtraManager::AddBomb() {
    bombNum += 1;
    SetBomb(bombNum);
    if (bombPS && !ReducedMotion())
        bombPS->Play();
}

void ExtraManager::RemoveBomb() {
    bombNum -= 1;
    SetBomb(bombNum);
}

void ExtraManager::TrashClear() {
    // Checked before anything is thrown away, so a full trash leaves the piece on offer where it
    // is.
    if (trashNum == 10) {
        AskForVideo(GameEvents::VideoWanted::Reward::Clear);
        return;
    }
    // The counter moves only after a piece has really gone, so a press with nothing on offer costs
    // no use.
    if (!KillOneBox())
        return;
    if (tilePS && !ReducedMotion())
        tilePS->Play();
    trashNum += 5;
    SetSlider(trashNum);
}

void ExtraManager::NewBomb() {
    // The offer depends on the trash counter, not on the stock.
    if (trashNum != 0)
        return;
    AskForVideo(GameEvents::VideoWanted::Reward::Bomb);
}

bool ExtraManager::KillOneBox() {
    // Index 2 is the third child: the tile's own two children come first, and GeneratePieces deals
    // again once only those two are left.
    engine::GameObject* offered = tileHolder ? tileHolder->GetChild(2) : nullptr;
    if (!offered)
        return false;
    // Off the starting tile at once, so the next fixed step finds the tile free.
    offered->SetParent(trash ? &trash->gameObject() : nullptr, true);
    engine::Destroy(offered);
    return true;
}

void ExtraManager::AskForVideo(GameEvents::VideoWanted::Reward reward) {
    // A result of 0 is taken to mean that no one received the request. The counters stay as they
    // are either way.
    if (engine::Emit(GameEvents::VideoWanted{reward}) == 0)
        engine::Log::Error("ExtraManager: no rewarded videos in this scene");
}

}  // namespace Velmora::Tessaly
