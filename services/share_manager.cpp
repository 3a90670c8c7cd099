/*
 * Hands the captured picture or the invitation text to the platform's share service and passes the
 * outcome to onShared. ShareImg takes its picture from the TakeShot instance, so a capture has to
 * finish first. ShareString sends whatever InvitationText composes at that moment. When there is
 * nothing to share or no service, both return without calling onShared.
 */
#include "services/share_manager.h"

#include <initializer_list>
#include <string_view>

#include "platform/engine.h"
#include "platform/instance.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/share.h"
#include "platform/system_services.h"
#include "services/take_shot.h"

namespace Velmora::Plus {

namespace {

// The parts with one space between them: every run of spaces or line breaks inside a part, and
// at its ends, becomes a single space or nothing; an empty part adds nothing.
std::string JoinedBySpaces(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) {
        // A gap is only remembered here and written before the next visible character, so trailing
        // blanks and empty parts leave no space behind. For example, "Play  now" with a line break
        // at its end, then "", then "x" gives "Play now x".
        bool gap = !out.empty();
        for (char c : part) {
            if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
                // While out is still empty the gap stays false, which drops leading blanks.
                gap = !out.empty();
                continue;
            }
            if (gap)
                out += ' ';
            gap = false;
            out += c;
        }
    }
    return out;
}

}  // namespace

void ShareManager::ShareImg() {
    TakeShot* shot = engine::Instance<TakeShot>();
    // Each capture makes a new texture, so image keeps the shared picture unchanged until the next
    // ShareImg, which overwrites it even with null.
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
    engine::ShareOutcome outcome = share->ShareImage(*image);
    if (onShared)
        onShared(outcome);
}

std::string ShareManager::InvitationText() const {
    engine::Localization* loc = engine().services().localization;
    if (!loc)
        engine::Log::Error("No localization service: the shared text starts with its key");
    std::string message = loc ? loc->GetText("ShareMsg") : std::string("ShareMsg");
    engine::SystemServices* system = engine().services().system;
    // Without system services the text takes the store-link form below.
    if (system && system->RunsInBrowser()) {
        if (WebUrl.empty())
            engine::Log::Error("No web address for the game: the invitation has no link");
        return JoinedBySpaces({message, WebUrl});
    }
    return message + "  Google Play  " + Gurl + GAppID + "  App Store  " + Aurl + AAppID;
}

void ShareManager::ShareString() {
    engine::ShareService* share = engine().services().share;
    if (!share) {
        engine::Log::Error("No share service: the text is not shared");
        return;
    }
    engine::ShareOutcome outcome = share->ShareText(InvitationText());
    if (onShared)
        onShared(outcome);
}

}  // namespace Velmora::Plus
