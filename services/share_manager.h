// The two share actions of the game-over panel: the captured picture, and the invitation text.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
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

    // Shares the latest captured picture; nothing when none has been captured yet.
    void ShareImg();
    // Shares the invitation with both store links, joined with nothing in between.
    void ShareString();
    // The invitation text as ShareString shares it.
    std::string InvitationText() const;
};

}  // namespace Velmora::Plus
