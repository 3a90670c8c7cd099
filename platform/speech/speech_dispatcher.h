// Spoken texts through speech-dispatcher (libspeechd), the speech service that Linux screen
// readers use: the desktop's Speech. The only code that includes libspeechd's headers.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>

#include "platform/speech.h"

namespace engine {

struct SpeechDispatcherOptions {
    // The name the service shows for this program's connection.
    std::string client = "tessaly";
    // Where the service listens ("unix_socket:/path" or "inet_socket:host:port"); empty: where
    // libspeechd looks (SPEECHD_ADDRESS, else the user's runtime folder).
    std::string address;
    // Start the service when none listens (speech-dispatcher --spawn, as libspeechd's clients and
    // screen readers do; it ends by itself once no client is left).
    bool autospawn = true;
};

class SpeechDispatcher final : public Speech {
  public:
    // Connects in the background, so that starting the game never waits for the service.
    explicit SpeechDispatcher(SpeechDispatcherOptions options = {});
    ~SpeechDispatcher() override;
    SpeechDispatcher(const SpeechDispatcher&) = delete;
    SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

    // Waits for the connection, when it is still being made. False once the service could not
    // be reached (one information line says why) or has gone (one error line).
    bool Available() override;
    // Says text at the service's "text" priority (queued after what is said, never cutting in),
    // in a voice of the tag's language where the service has one (one information line for each
    // language it has none of, the default voice speaking then).
    void Say(const std::string& text, const std::string& language) override;
    void Stop() override;

  private:
    void* Connection();
    void Lost(const char* what);
    // The voice language the service offers for the tag ("zh-TW" takes "zh-tw", else "zh"); empty
    // for none.
    std::string VoiceLanguage(const std::string& tag);

    SpeechDispatcherOptions options_;
    // libspeechd's SPDConnection (an unnamed struct, which cannot be declared here), or null with
    // the reason, made on a thread of its own and logged on the caller's.
    struct Opened {
        void* connection = nullptr;
        std::string why;
    };
    std::future<Opened> connecting_;
    void* connection_ = nullptr;
    bool settled_ = false;
    std::string language_;                       // the language set on the connection
    std::map<std::string, std::string> voices_;  // tag -> voice language ("" for none), as found
    bool voicesRead_ = false;
    std::map<std::string, std::string> voiceLanguages_;  // lower-cased voice language -> as given
};

}  // namespace engine
