/*
 * Runs one emitter as plain numbers: each update() first emits into the pool, then ages and moves
 * everything in it, the newborn included. addParticle() draws all random values at birth and turns
 * start and end values into rates per second, so later steps only add rate times dt. The pool
 * never grows past maxParticles, because update() asks only for as many particles as there is
 * room. Every random draw advances the same generator, so adding, dropping or reordering draws
 * changes all that follow for a given seed.
 */
#include "engine/scene/ParticleSystemSimulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {
namespace {

// A local static is set up on first use, so the seed is ready even for a simulation made during
// static initialisation.
uint64_t& defaultSeed() {
    static uint64_t seed = 1;
    return seed;
}
uint64_t& seedSequence() {
    static uint64_t n = 0;
    return n;
}

// Each step can be undone, so different inputs give different outputs, and neighbouring seeds end
// up far apart. Input 0 does not map to 0, so a zero seed does not stick.
uint64_t splitmix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Each channel has its own draw from `u`. Base 0.8 with variance 0.5 and draw 1 gives 1.3, clamped
// to 1.
Color4F varied(const Color4F& base, const Color4F& var, float u[4]) {
    return {clamp01(base.r + var.r * u[0]), clamp01(base.g + var.g * u[1]), clamp01(base.b + var.b * u[2]),
            clamp01(base.a + var.a * u[3])};
}

} // namespace

void ParticleSystemSimulation::setDefaultSeed(uint64_t seed) {
    defaultSeed() = seed;
    seedSequence() = 0;
}

ParticleSystemSimulation::ParticleSystemSimulation(std::shared_ptr<const ParticleSystemConfig> config)
    : config_(std::move(config)) {
    // With default seed 1 the first simulation gets splitmix(1) and the second splitmix(4097).
    setSeed(splitmix(defaultSeed() + 0x1000 * seedSequence()++));
    const ParticleSystemConfig& c = *config_;
    // Reserving the full pool means that push_back() does not reallocate during a step.
    particles_.reserve(static_cast<std::size_t>(c.maxParticles));
    // 100 particles with a life of 2 s give 50 per second, which keeps the pool about full.
    if (c.emissionRate > 0) rate_ = c.emissionRate;
    else if (c.life > 0) rate_ = static_cast<float>(c.maxParticles) / c.life;
    else rate_ = std::numeric_limits<float>::infinity();
}

void ParticleSystemSimulation::setSeed(uint64_t seed) { rng_ = seed; }

float ParticleSystemSimulation::random11() {
    // The result also becomes the next state. The largest value drawn is 16777215 / 8388608 - 1,
    // just under 1.
    rng_ = splitmix(rng_);
    // 24 random bits mapped onto [-1, 1].
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1 << 23) - 1.f;
}

void ParticleSystemSimulation::start() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

// Dropping the counter forgets the fraction of a particle that was still owed.
void ParticleSystemSimulation::stop() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystemSimulation::reset() {
    start();
    particles_.clear();
}

void ParticleSystemSimulation::addParticle(Vec2 emitterOrigin) {
    const ParticleSystemConfig& c = *config_;
    Particle p;
    // Variance can exceed the base: life 1 with variance 2 and draw -1 gives -1, which becomes 0.
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * random11());
    p.position = {c.positionVar.x * random11(), c.positionVar.y * random11()};
    p.birthOrigin = emitterOrigin;

    // Braced lists are evaluated left to right, so the order of draws is fixed by the language.
    float u[4] = {random11(), random11(), random11(), random11()};
    p.color = varied(c.startColor, c.startColorVar, u);
    for (float& x : u) x = random11();
    Color4F end = varied(c.endColor, c.endColorVar, u);

    p.size = std::max(0.f, c.startSize + c.startSizeVar * random11());
    // The end size copies the size at birth, variance included, so deltaSize comes out as 0.
    float endSize = c.endSize == -1 ? p.size : std::max(0.f, c.endSize + c.endSizeVar * random11());
    p.rotation = c.startSpin + c.startSpinVar * random11();
    float endRotation = c.endSpin + c.endSpinVar * random11();

    float a = degreesToRadians(c.angle + c.angleVar * random11());
    if (c.mode == ParticleSystemConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVar * random11();
        p.velocity = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
        // atan2 counts counter-clockwise and rotation clockwise, hence the minus: velocity (0, 10)
        // gives -90. It replaces startSpin before deltaRotation is derived, so the spin runs from
        // this heading to endRotation.
        if (c.rotationIsDir) p.rotation = -radiansToDegrees(std::atan2(p.velocity.y, p.velocity.x));
    } else {
        p.angle = a;
        p.radius = c.startRadius + c.startRadiusVar * random11();
        p.angularSpeed = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVar * random11());
        float endRadius = c.endRadius == -1 ? p.radius : c.endRadius + c.endRadiusVar * random11();
        // From radius 100 to 20 in 2 s gives -40 per second.
        if (p.timeToLive > 0) p.deltaRadius = (endRadius - p.radius) / p.timeToLive;
    }
    // A particle that lives 0 s dies in this step; its deltas would be infinite.
    if (p.timeToLive > 0) {
        float t = p.timeToLive;
        p.deltaColor = {(end.r - p.color.r) / t, (end.g - p.color.g) / t, (end.b - p.color.b) / t,
                        (end.a - p.color.a) / t};
        p.deltaSize = (endSize - p.size) / t;
        p.deltaRotation = (endRotation - p.rotation) / t;
    } else {
        p.deltaColor = {0, 0, 0, 0};
    }
    particles_.push_back(p);
}

void ParticleSystemSimulation::update(float dt, Vec2 emitterOrigin) {
    // Written as a negation so that NaN becomes 0 too.
    if (!(dt > 0)) dt = 0;
    const ParticleSystemConfig& c = *config_;
    const std::size_t capacity = static_cast<std::size_t>(c.maxParticles);

    if (active_ && capacity > 0) {
        // Cannot wrap below zero, since emission is bounded by this same room.
        std::size_t room = capacity - particles_.size();
        if (room > 0) {
            std::size_t n = 0;
            if (std::isinf(rate_)) {
                n = room;
            } else {
                // Counting only while there is room keeps a full pool from bursting when it frees up.
                emitCounter_ += dt;
                // At 50 per second and dt 0.05 this wants 2.5, so 2 are born and 0.01 s stays in
                // the counter for the next step.
                double want = std::floor(static_cast<double>(emitCounter_) * rate_);
                n = static_cast<std::size_t>(std::min<double>(want, static_cast<double>(room)));
                emitCounter_ -= static_cast<float>(n) / rate_;
            }
            for (std::size_t i = 0; i < n; ++i) addParticle(emitterOrigin);
        }
        elapsed_ += dt;
        // Tested after emission, so the step that crosses the limit still emits: duration 1 with
        // dt 0.4 stops in the third step.
        if (c.duration != -1 && c.duration < elapsed_) stop();
    }

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        // The last particle moves into slot i and has not been aged yet, so the loop goes on
        // without advancing i.
        if (p.timeToLive <= 0) {
            // Swap-remove: draw order is not birth order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (c.mode == ParticleSystemConfig::Mode::Gravity) {
            // Positions are relative to the emitter, so the normalised position points away from
            // it. The tangent is that vector turned 90 degrees counter-clockwise: (1, 0) gives (0,
            // 1).
            Vec2 radial = p.position.normalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = c.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            p.velocity += accel * dt;
            p.position += p.velocity * dt;
        } else {
            p.angle += p.angularSpeed * dt;
            p.radius += p.deltaRadius * dt;
            // Replaces the position given at birth, so positionVar has no effect in this mode.
            // Angle 0 with radius 10 lies at (-10, 0).
            p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
}

} // namespace stage
