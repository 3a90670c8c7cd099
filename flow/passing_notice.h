// A notice that shows for a moment where the player has just tapped: "Picture saved", "Copied",
// or why a language cannot be chosen. It takes no taps, so the controls under it keep working.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/localization.h"
#include "platform/object.h"

namespace Velmora::Tessaly {

class PassingNotice final : public engine::Component {
  public:
    static constexpr float kSeconds = 1.8f;

    // The notice's text, bound to a text key so that it shows in the current language.
    engine::Ref<engine::LocalizedText> text;

    // Shows the key's text now, for that long; a notice shown meanwhile takes its place and its
    // time. The object (this component's own) is inactive while nothing shows.
    void Show(std::string_view key, float seconds = kSeconds);
    // The key on show, or empty.
    const std::string& shown() const { return shown_; }

  private:
    void Hide();

    std::string shown_;
};

}  // namespace Velmora::Tessaly
