// The two share actions of the game-over panel: the captured picture, and the invitation text.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/share.h"
#include "platform/texture.h"

namespace Velmora::Plus {

class ShareManager final : public engine::Component {
  public:
    // The picture handed to the last image share.
    std::shared_ptr<engine::Texture> image;
    // The Android store's details page up to and including "?id=", and the package identifier.
    std::string Gurl;
    std::string GAppID;
    // The iOS store's app page up to and including "/id", and the app number.
    std::string Aurl;
    std::string AAppID;
    // The game's web address, where it is played in a browser.
    std::string WebUrl;
    // Told what each share did (the scene shows "Picture saved" or "Copied"); may be empty.
    std::function<void(engine::ShareOutcome)> onShared;

    // Shares the latest captured picture; nothing when none has been captured yet.
    void ShareImg();
    // Shares the invitation text.
    void ShareString();
    // The invitation text as ShareString shares it, composed here and nowhere else. On the
    // desktop and in the simulator: the invitation, then both store links, the parts joined with
    // nothing in between (the labels carry their own two spaces). In a browser: the invitation
    // and the game's web address, one space between, no space doubled.
    std::string InvitationText() const;
};

}  // namespace Velmora::Plus
