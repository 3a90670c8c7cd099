/*
 * Passes playback to the backend's audio output and works out from its own start time, kept in
 * unscaled seconds, whether the source's clip still plays.
 */
#include "platform/audio.h"

#include "platform/engine.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    engine().backend().Audio().SetVolume(*this, volume_);
}

void AudioSource::Play() {
    if (!enabled() || !clip)
        return;
    engine().backend().Audio().Play(*this, *clip, false);
    playStarted_ = engine().time().unscaledTime;
}

void AudioSource::PlayOneShot(const ClipRef& oneShot) {
    if (!enabled() || !oneShot)
        return;
    // Leaves playStarted_ alone, so isPlaying does not report one-shot sounds.
    engine().backend().Audio().Play(*this, *oneShot, true);
}

void AudioSource::Stop() {
    playStarted_ = -1;
    engine().backend().Audio().Stop(*this);
}

bool AudioSource::isPlaying() const {
    if (playStarted_ < 0 || !clip || !enabled())
        return false;
    if (loop)
        return true;
    float length =
        clip->length > 0 ? clip->length : engine().backend().Audio().ClipLength(clip->name);
    // A length still unknown here (0) counts as playing until Stop sets playStarted_ to -1.
    return length <= 0 || engine().time().unscaledTime - playStarted_ < length;
}

}  // namespace engine
