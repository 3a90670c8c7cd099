// The speech service: short texts said aloud, as a screen reader says them (the desktop's
// speech-dispatcher, platform/speech/; a recording stand-in for tests, platform/sim/).
#pragma once

#include <string>

namespace engine {

class Speech {
  public:
    virtual ~Speech() = default;
    // True while texts can be spoken: the service is there and answers.
    virtual bool Available() = 0;
    // Says text after what is being said, in the voice of the language of that tag ("fr",
    // "zh-TW") where the service has one, else in its default voice. Nothing happens while the
    // service is not available.
    virtual void Say(const std::string& text, const std::string& language) = 0;
    // Cuts short what is being said and drops what waits.
    virtual void Stop() = 0;
};

}  // namespace engine
