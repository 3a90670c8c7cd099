#include "services/share_manager.h"

#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/share.h"
#include "services/take_shot.h"

namespace Velmora::Plus {

void ShareManager::ShareImg() {
    TakeShot* shot = engine::Instance<TakeShot>();
    image = shot ? shot->capturedScreenshot : nullptr;
    if (!image) {
        engine::Log::Info("No picture to share yet");
        return;
    }
    engine::ShareService* share = engine().services().share;
    if (!share) {
        engine::Log::Error("No share service: the picture is not shared");
        return;
    }
    share->ShareImage(*image);
}

std::string ShareManager::InvitationText() const {
    engine::Localization* loc = engine().services().localization;
    if (!loc)
        engine::Log::Error("No localization service: the shared text starts with its key");
    std::string message = loc ? loc->GetText("ShareMsg") : std::string("ShareMsg");
    return message + "  Google Play  " + Gurl + GAppID + "  App Store  " + Aurl + AAppID;
}

void ShareManager::ShareString() {
    engine::ShareService* share = engine().services().share;
    if (!share) {
        engine::Log::Error("No share service: the text is not shared");
        return;
    }
    share->ShareText(InvitationText());
}

}  // namespace Velmora::Plus
