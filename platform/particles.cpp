/*
 * Simulates a burst of particles in steps of the frame time. Play resets the counters, then each
 * Update emits the particles now due, ages and moves them all, and removes the expired. Playing
 * ends by itself once the whole count is emitted and none is left.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/rect_transform.h"

namespace engine {

float ParticleSystem::NextFloat() {
    // xorshift32: enough for sparks, and apart from the game's own random source.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    return (seed_ >> 8) / 16777216.0f;
}

void ParticleSystem::Start() {
    if (playOnStart)
        Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    emitted_ = 0;
    sinceStart_ = 0;
    particles_.clear();
}

void ParticleSystem::Stop() {
    playing_ = false;
    particles_.clear();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1;
    Color c = startColor;
    c.a *= 1 - t * t;
    return c;
}

void ParticleSystem::Update() {
    if (!playing_)
        return;
    float dt = engine().time().deltaTime;
    sinceStart_ += dt;
    float scale = transform().LocalToWorld().ApplyVector({1, 0}).Length();
    // The number due so far: with count 16 and duration 0.1, 0.05 s gives 8. A fraction rounds up,
    // so 3.2 emits 4.
    float wanted = duration > 0 ? std::min(1.0f, sinceStart_ / duration) * count : count;
    while (emitted_ < wanted && emitted_ < count) {
        float angle = NextFloat() * 6.2831853f;
        float speed = (speedMin + (speedMax - speedMin) * NextFloat()) * scale;
        particles_.push_back({{0, 0},
                              {std::cos(angle) * speed, std::sin(angle) * speed},
                              0,
                              size * (0.6f + 0.8f * NextFloat()) * scale,
                              (NextFloat() - 0.5f) * 720});
        emitted_ += 1;
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.offset = p.offset + p.velocity * dt;
        // The clamp keeps a step longer than 0.4 s from reversing the velocity.
        p.velocity = p.velocity * std::max(0.0f, 1 - 2.5f * dt);
        p.velocity.y -= gravity * scale * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    if (particles_.empty() && emitted_ >= count)
        playing_ = false;
}

}  // namespace engine
