// Audio: named clips and sources that play them.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"

namespace engine {

// A sound by name; the backend finds or makes its samples.
struct AudioClip {
    std::string name;
    float length = 0;  // seconds; 0 when unknown
};
using ClipRef = std::shared_ptr<const AudioClip>;

// An audio channel. While the component is disabled it plays nothing, and disabling it stops
// what it plays.
class AudioSource final : public Component {
  public:
    ClipRef clip;
    bool loop = false;

    float volume() const { return volume_; }
    void SetVolume(float volume);

    // Plays the source's own clip from the start (nothing when disabled or without a clip).
    void Play();
    // Plays clip once over whatever the source plays, leaving its own clip unchanged.
    void PlayOneShot(const ClipRef& clip);
    // Stops every sound of this source.
    void Stop();
    // True while the source's own clip plays (a looping clip plays until stopped).
    bool isPlaying() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    float volume_ = 1;
    double playStarted_ = -1;
};

// What a backend does with sound. Every call names the source it comes from.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void Play(const AudioSource& source, const AudioClip& clip, bool oneShot) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    virtual void SetVolume(const AudioSource& source, float volume) = 0;
    // The clip's length in seconds, when the backend knows it (0 otherwise).
    virtual float ClipLength(const std::string& /*name*/) { return 0; }
};

}  // namespace engine
