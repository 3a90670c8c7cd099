// Particle effects: bursts of small pictures that fly out, fade and vanish.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

// A burst emitter. Play() throws out `count` particles from the object's position over
// `duration` seconds; each flies with a speed between speedMin and speedMax in a random
// direction, slows, shrinks and fades over its lifetime. The particles are data the backend
// draws above the object; their randomness is the effect's own and never touches the game's
// random source, so effects cannot change a seeded game.
class ParticleSystem final : public Component {
  public:
    std::string sprite = "particle";
    Color startColor{1, 1, 1, 1};
    int count = 16;
    float duration = 0.1f;  // seconds over which the burst is emitted
    float lifetime = 0.8f;
    float speedMin = 200, speedMax = 500;  // canvas units per second
    float size = 24;
    float gravity = 0;  // canvas units per second squared, downward
    bool playOnStart = false;

    struct Particle {
        Vec2 offset;  // from the emitter, in world units
        Vec2 velocity;
        float age;
        float size;
        float spin;
    };

    void Play();
    // Stops emitting and clears the particles.
    void Stop();
    // True while particles are alive or still to be emitted.
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // The colour of a particle at its age (fading to transparent).
    Color ColorOf(const Particle& p) const;

    void Start() override;
    void Update() override;

  private:
    float NextFloat();
    bool playing_ = false;
    float emitted_ = 0;
    float sinceStart_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
    std::vector<Particle> particles_;
};

}  // namespace engine
