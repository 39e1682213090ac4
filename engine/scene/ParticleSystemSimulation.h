#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/ParticleSystemConfig.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace stage {

/// One live particle, in the emitter's space (y up, points).
struct Particle {
    Vec2 position;
    Vec2 birthOrigin; ///< where the emitter was at birth (free/relative position types)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0; ///< degrees clockwise
    float timeToLive = 0;
    // gravity mode
    Vec2 velocity;
    float radialAccel = 0, tangentialAccel = 0;
    // radius mode
    float angle = 0, angularSpeed = 0; ///< radians, radians/s
    float radius = 0, deltaRadius = 0;
};

/// The per-instance state of one emitter: its pool of particles, emission counter, clock and random
/// generator. Pure simulation, no drawing; steps are deterministic for a given seed and dt sequence.
class ParticleSystemSimulation {
  public:
    explicit ParticleSystemSimulation(std::shared_ptr<const ParticleSystemConfig> config);

    /// Seed of the next simulation made (each one made after takes the next seed in a sequence, so a
    /// run with the same seed and the same order of creation repeats exactly). Default 1.
    static void setDefaultSeed(uint64_t seed);
    void setSeed(uint64_t seed);

    const ParticleSystemConfig& config() const { return *config_; }

    /// Emission on, clock at zero; live particles stay.
    void start();
    /// Emission off; live particles finish their lives.
    void stop();
    /// start() and every particle removed.
    void reset();
    bool isActive() const { return active_; }
    /// Seconds emitted since the last start.
    float getElapsed() const { return elapsed_; }

    /// One step of `dt` seconds (negative counts as 0): emit, then age and move every particle.
    /// `emitterOrigin` is stored in new particles (the node passes its world or parent position).
    void update(float dt, Vec2 emitterOrigin = {});

    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    /// Particles per second; infinity when every particle lives 0 s (the pool fills at once).
    float getEmissionRate() const { return rate_; }

  private:
    float random11();
    void addParticle(Vec2 emitterOrigin);

    std::shared_ptr<const ParticleSystemConfig> config_;
    std::vector<Particle> particles_;
    float rate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    uint64_t rng_ = 0;
};

} // namespace stage
