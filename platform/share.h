// The system's share sheet: a picture or a text.
#pragma once

#include <string>

namespace engine {

class Texture;

// What a share did, as far as the game can tell at once: the game says "Picture saved" or
// "Copied" where no share sheet of the system's own shows the player that something happened.
enum class ShareOutcome {
    Sheet,      // handed to the system's share sheet (its result is not reported)
    Saved,      // the picture was saved as a file (downloaded, in a browser)
    Copied,     // the text was put on the clipboard
    NotShared,  // nothing happened; a log line says why
};

class ShareService {
  public:
    virtual ~ShareService() = default;
    // Opens the share sheet with the picture, or saves it where there is none; the sheet's
    // result is not reported.
    virtual ShareOutcome ShareImage(const Texture& image) = 0;
    // Opens the share sheet with the text, or copies it where there is none; the sheet's result
    // is not reported.
    virtual ShareOutcome ShareText(const std::string& text) = 0;
};

}  // namespace engine
