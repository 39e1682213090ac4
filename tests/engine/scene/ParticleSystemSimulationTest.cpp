/*
 * Checks the particle simulation by itself, with no files, textures or renderer. A test builds a
 * config from shared defaults, steps a simulation at a fixed rate, then compares particle state
 * with values worked out by hand. Most motion tests use a single particle without variance, so the
 * expected position, size or colour follows from simple formulas. Tolerances allow for the
 * stepwise integration and for the time of birth within a step.
 */
#include "engine/scene/ParticleSystemSimulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using stage::ParticleSystemConfig;
using stage::ParticleSystemSimulation;

namespace {

constexpr float kStep = 1.0f / 60;

// Fills in defaults for one white, constant-size, long-lived particle, and then lets the test
// change what it cares about. The parameter is a plain function pointer, so only lambdas without
// captures can be passed.
std::shared_ptr<const ParticleSystemConfig> make(void (*edit)(ParticleSystemConfig&)) {
    ParticleSystemConfig c;
    c.maxParticles = 1;
    c.life = 10;
    // At 1000 per second one step would allow about 16 births, but the pool of 1 stops it at a
    // single particle.
    c.emissionRate = 1000; // the single particle is born in the first step
    c.startSize = 8;
    c.endSize = -1;
    c.startColor = {1, 1, 1, 1};
    c.endColor = {1, 1, 1, 1};
    edit(c);
    return std::make_shared<const ParticleSystemConfig>(c);
}

// Rounds to whole steps, as a float quotient may land just below the integer: 0.55 s gives 33
// steps, where truncation could give 32.
void run(ParticleSystemSimulation& s, float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) s.update(kStep);
}

} // namespace

TEST(ParticleSystemSimulation, EmitsAtPoolOverLifeAndNeverPastThePool) {
    ParticleSystemSimulation s(make([](ParticleSystemConfig& c) {
        c.maxParticles = 60;
        c.life = 2; // 30 per second
        // A rate of 0 asks the simulation to derive it from pool and lifespan, here 60 / 2 = 30
        // per second.
        c.emissionRate = 0;
    }));
    EXPECT_FLOAT_EQ(s.getEmissionRate(), 30);
    run(s, 0.5f);
    EXPECT_NEAR(static_cast<double>(s.getParticleCount()), 15, 1);
    run(s, 10);
    EXPECT_LE(s.getParticleCount(), 60u);
    // After several lifespans births and deaths balance close to a full pool; up to two slots may
    // be waiting for their next birth.
    EXPECT_GE(s.getParticleCount(), 58u);
}

TEST(ParticleSystemSimulation, DurationStopsEmissionAndParticlesLiveOn) {
    ParticleSystemSimulation s(make([](ParticleSystemConfig& c) {
        c.maxParticles = 100;
        c.life = 1;
        c.emissionRate = 0;
        c.duration = 0.5f;
    }));
    // Slightly past the 0.5 s duration, about 50 particles have been born at 100 per second, and
    // none has reached its 1 s life.
    run(s, 0.55f);
    EXPECT_FALSE(s.isActive());
    std::size_t alive = s.getParticleCount();
    EXPECT_GT(alive, 40u);
    s.update(kStep);
    EXPECT_EQ(s.getParticleCount(), alive); // no new ones, none old enough to die
    run(s, 1);
    EXPECT_EQ(s.getParticleCount(), 0u);

    // A finished system can be started again and then emits as before.
    s.start();
    EXPECT_TRUE(s.isActive());
    run(s, 0.1f);
    EXPECT_GT(s.getParticleCount(), 0u);

    ParticleSystemSimulation forever(make([](ParticleSystemConfig& c) { c.duration = -1; }));
    run(forever, 100);
    EXPECT_TRUE(forever.isActive());
}

TEST(ParticleSystemSimulation, ZeroLifespanBurstsTheWholePoolWithoutNaNs) {
    // Pool over life has no finite value when the life is 0, so this case must fill the pool at
    // once. Lives vary between -1 and 1 s, which leaves about 200 of the 400 alive, well inside
    // the bounds of 100 and 300.
    ParticleSystemSimulation s(make([](ParticleSystemConfig& c) {
        c.maxParticles = 400;
        c.emissionRate = 0;
        c.life = 0;
        c.lifeVar = 1; // about half are born dead
        c.duration = 0.01f;
        c.endSize = 20;
        c.endColor = {0, 0, 0, 0};
    }));
    s.update(kStep);
    EXPECT_FALSE(s.isActive());
    EXPECT_GT(s.getParticleCount(), 100u);
    EXPECT_LT(s.getParticleCount(), 300u);
    // Size and colour change over the particle's life, so very short lives are where a division
    // could yield infinity or NaN.
    for (const auto& p : s.particles()) {
        EXPECT_TRUE(std::isfinite(p.size) && std::isfinite(p.color.a) && std::isfinite(p.position.x));
    }
    std::size_t after = s.getParticleCount();
    // The 0.01 s duration ended within the first step, so from here on the count can only stay or
    // fall.
    s.update(kStep);
    EXPECT_LE(s.getParticleCount(), after);
}

TEST(ParticleSystemSimulation, GravityModeFollowsSpeedAngleAndGravity) {
    ParticleSystemSimulation s(make([](ParticleSystemConfig& c) {
        c.angle = 90;
        c.speed = 100;
        c.gravity = {20, -100};
    }));
    run(s, 1);
    ASSERT_EQ(s.getParticleCount(), 1u);
    ASSERT_EQ(s.getParticleCount(), 1u);
    const auto& p = s.particles()[0];
    // x = ½·20·t², y = 100·t − ½·100·t², with first-order integration error.
    EXPECT_NEAR(p.position.x, 10, 0.5);
    EXPECT_NEAR(p.position.y, 50, 1.5);
    // After 1 s gravity has used up the whole upward speed, 100 - 100 · 1 = 0, so the particle is
    // at the top of its arc.
    EXPECT_NEAR(p.velocity.y, 0, 2);
}

TEST(ParticleSystemSimulation, TangentialAccelerationTurnsCounterClockwise) {
    ParticleSystemSimulation s(make([](ParticleSystemConfig& c) {
        c.speed = 50; // along +x
        c.tangentialAccel = 200;
    }));
    run(s, 0.5f);
    ASSERT_EQ(s.getParticleCount(), 1u);
    EXPECT_GT(s.particles()[0].position.y, 1); // bent towards +y: counter-clockwise around the emitter
}

TEST(ParticleSystemSimulation, RadiusModeSpiralsFromStartToEndRadius) {
    ParticleSystemSimulation s(make([](ParticleSystemConfig& c) {
        c.mode = ParticleSystemConfig::Mode::Radius;
        c.life = 2;
        c.startRadius = 100;
        c.endRadius = 0;
        c.rotatePerSecond = 90;
    }));
    run(s, 1);
    ASSERT_EQ(s.getParticleCount(), 1u);
    const auto& p = s.particles()[0];
    // Half of the 2 s life has passed, so the radius is halfway from 100 to 0.
    EXPECT_NEAR(p.radius, 50, 1);
    // Polar angle 90° after 1 s; angle 0 lies on the −x side, so 90° is straight down.
    EXPECT_NEAR(p.position.x, 0, 1.5);
    EXPECT_NEAR(p.position.y, -50, 1.5);

    ParticleSystemSimulation keep(make([](ParticleSystemConfig& c) {
        c.mode = ParticleSystemConfig::Mode::Radius;
        c.startRadius = 80;
        c.endRadius = -1; // keeps its radius
    }));
    run(keep, 1);
    ASSERT_EQ(keep.getParticleCount(), 1u);
    EXPECT_FLOAT_EQ(keep.particles()[0].radius, 80);
}

TEST(ParticleSystemSimulation, SizeSpinAndColourChangeLinearlyOverLife) {
    ParticleSystemSimulation s(make([](ParticleSystemConfig& c) {
        c.life = 2;
        c.startSize = 10;
        c.endSize = 30;
        c.startSpin = 0;
        c.endSpin = 360;
        c.startColor = {1, 0, 0, 1};
        c.endColor = {0, 0, 1, 0};
    }));
    run(s, 1);
    ASSERT_EQ(s.getParticleCount(), 1u);
    const auto& p = s.particles()[0];
    // All values are taken halfway through the 2 s life: size between 10 and 30, spin between 0
    // and 360. The spin tolerance of 3 degrees equals one step at 180 degrees per second.
    EXPECT_NEAR(p.size, 20, 0.3);
    EXPECT_NEAR(p.rotation, 180, 3);
    EXPECT_NEAR(p.color.r, 0.5, 0.02);
    EXPECT_NEAR(p.color.b, 0.5, 0.02);
    EXPECT_NEAR(p.color.a, 0.5, 0.02);

    ParticleSystemSimulation same(make([](ParticleSystemConfig& c) { c.startSize = 12; }));
    run(same, 1);
    ASSERT_EQ(same.getParticleCount(), 1u);
    EXPECT_FLOAT_EQ(same.particles()[0].size, 12); // finish size −1
}

TEST(ParticleSystemSimulation, VariancesStayInRangeAndColoursAreClamped) {
    ParticleSystemSimulation s(make([](ParticleSystemConfig& c) {
        c.maxParticles = 500;
        c.life = 1;
        c.lifeVar = 0.5f;
        c.startSize = 10;
        c.startSizeVar = -4; // negative variances are as good as positive ones
        c.startColor = {0.9f, 0.5f, 0.1f, 1};
        c.startColorVar = {0.5f, 0, 0.5f, 0};
        c.positionVar = {30, 0};
        // One step of 0.0001 s at this rate allows 1000 births, enough to fill the pool of 500.
        // The particles are then practically new, so their values still show the starting ranges.
        c.emissionRate = 1e7f;
        c.duration = 0.001f;
    }));
    s.update(0.0001f);
    ASSERT_GT(s.getParticleCount(), 0u);
    for (const auto& p : s.particles()) {
        // Size is 10 ± 4. Red could reach 1.4 and blue could drop to -0.4 before clamping, so
        // these bounds do exercise both ends.
        EXPECT_GE(p.size, 6 - 0.01);
        EXPECT_LE(p.size, 14 + 0.01);
        EXPECT_LE(p.color.r, 1);
        EXPECT_GE(p.color.b, 0);
        EXPECT_LE(std::abs(p.position.x), 30.01);
        EXPECT_GE(p.timeToLive, 0.4);
        EXPECT_LE(p.timeToLive, 1.5);
    }
}

TEST(ParticleSystemSimulation, SameSeedRepeatsExactlyAndOtherSeedsDiffer) {
    auto config = make([](ParticleSystemConfig& c) {
        c.maxParticles = 50;
        c.life = 1;
        c.emissionRate = 0;
        c.angleVar = 360;
        c.speed = 100;
        c.speedVar = 50;
    });
    // Each call builds a new simulation from the same config, so the seed is the only thing that
    // can make two results differ.
    auto positions = [&](uint64_t seed) {
        ParticleSystemSimulation s(config);
        s.setSeed(seed);
        run(s, 0.5f);
        std::vector<float> out;
        for (const auto& p : s.particles()) out.insert(out.end(), {p.position.x, p.position.y});
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));

    ParticleSystemSimulation::setDefaultSeed(99);
    ParticleSystemSimulation a(config);
    // The default is set again so that b starts from the same seed as a, whatever constructing a
    // did to it.
    ParticleSystemSimulation::setDefaultSeed(99);
    ParticleSystemSimulation b(config);
    run(a, 0.3f);
    run(b, 0.3f);
    ASSERT_GT(a.getParticleCount(), 0u);
    EXPECT_EQ(a.particles()[0].position, b.particles()[0].position);
}
