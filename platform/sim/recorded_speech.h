// A speech service that keeps what it is asked to say instead of saying it: the stand-in of the
// simulator and the tests (the desktop's own is platform/speech/).
#pragma once

#include <string>
#include <vector>

#include "platform/speech.h"

namespace engine {

class RecordedSpeech final : public Speech {
  public:
    struct Said {
        std::string text;
        std::string language;
        bool operator==(const Said&) const = default;
    };
    // While false the service is not there: Available() says so and nothing is kept.
    bool available = true;
    // Everything said, oldest first; Stop() does not forget it.
    std::vector<Said> said;
    int stops = 0;

    bool Available() override { return available; }
    void Say(const std::string& text, const std::string& language) override {
        if (available)
            said.push_back({text, language});
    }
    void Stop() override { ++stops; }
};

}  // namespace engine
