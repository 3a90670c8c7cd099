/*
 * Shows a text key's notice and arms a timed Hide; Show first cancels any earlier Hide, which
 * would cut the new notice short.
 */
#include "flow/passing_notice.h"

#include "platform/game_object.h"

namespace Velmora::Tessaly {

void PassingNotice::Show(std::string_view key, float seconds) {
    shown_ = std::string(key);
    if (text) {
        text->key = shown_;
        text->Refresh();
    }
    gameObject().SetActive(true);
    CancelInvoke();
    Invoke(&PassingNotice::Hide, seconds);
}

void PassingNotice::Hide() {
    shown_.clear();
    gameObject().SetActive(false);
}

}  // namespace Velmora::Tessaly
