/*
 * Runs two seeded particle effects and compares a text dump of their state with a stored
 * reference. Each effect gets its own simulation, is stepped at 1/60 s, and is written out at six
 * chosen frames. The dump depends on the seed, the step size and the order of updates, so changing
 * one of these changes the text.
 */
#include "support/GoldenFile.h"
#include "support/TreeDump.h"

#include "engine/scene/ParticleSystemSimulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using stage::ParticleSystemConfig;
using stage::ParticleSystemSimulation;
using support::fixed3;

// A burst like the game's sparkle and a radius-mode spiral, seeded, dumped at chosen frames. The
// reference pins emission, integration and the generator; refresh it only on purpose.
TEST(ParticleSystemGolden, MatchesTheReferenceFrameByFrame) {
    ParticleSystemConfig burst;
    burst.maxParticles = 40;
    // Emission lasts about 9 frames and the longest life is 0.7 + 0.3 = 1 s, so the dumps cover
    // emitting, dying out and, at frame 90 (1.5 s), an empty pool.
    burst.duration = 0.15f;
    burst.life = 0.7f;
    burst.lifeVar = 0.3f;
    burst.angle = 90;
    burst.angleVar = 180;
    burst.speed = 160;
    burst.speedVar = 60;
    burst.gravity = {0, -120};
    burst.positionVar = {10, 10};
    burst.startSize = 34;
    burst.startSizeVar = 12;
    burst.endSize = 6;
    burst.startSpinVar = 180;
    burst.endSpin = 360;
    burst.endSpinVar = 90;
    burst.startColor = {1, 0.9f, 0.4f, 1};
    burst.startColorVar = {0.1f, 0.1f, 0.2f, 0};
    burst.endColor = {1, 0.9f, 0.4f, 0};

    ParticleSystemConfig spiral;
    spiral.mode = ParticleSystemConfig::Mode::Radius;
    spiral.maxParticles = 30;
    spiral.life = 2;
    spiral.angleVar = 360;
    spiral.startRadius = 150;
    spiral.startRadiusVar = 20;
    spiral.endRadius = 10;
    spiral.rotatePerSecond = 120;
    spiral.rotatePerSecondVar = 30;
    spiral.startSize = 20;
    spiral.endSize = -1;
    spiral.startColor = {0.2f, 0.6f, 1, 1};
    spiral.endColor = {1, 1, 1, 0.5f};

    std::string dump;
    for (auto [name, config] : {std::pair{"burst", burst}, std::pair{"spiral", spiral}}) {
        ParticleSystemSimulation sim(std::make_shared<const ParticleSystemConfig>(config));
        // The seed has to be set before the first update, which already draws random numbers for
        // new particles.
        sim.setSeed(7);
        int frame = 0;
        for (int at : {1, 5, 15, 30, 60, 90}) {
            // The frame counter carries on between checkpoints: going from 5 to 15 runs ten more
            // updates, not fifteen.
            for (; frame < at; ++frame) sim.update(1.0f / 60);
            dump += std::string(name) + " frame " + std::to_string(at) + " count " +
                    std::to_string(sim.getParticleCount()) + " active " + std::to_string(sim.isActive()) + "\n";
            // Four particles are enough to pin the values and keep the reference short; the count
            // line covers the rest.
            for (std::size_t i = 0; i < sim.particles().size() && i < 4; ++i) {
                const auto& p = sim.particles()[i];
                dump += "  pos=(" + fixed3(p.position.x) + "," + fixed3(p.position.y) + ") size=" + fixed3(p.size) +
                        " rot=" + fixed3(p.rotation) + " rgba=(" + fixed3(p.color.r) + "," + fixed3(p.color.g) + "," +
                        fixed3(p.color.b) + "," + fixed3(p.color.a) + ") life=" + fixed3(p.timeToLive) + "\n";
            }
        }
    }
    support::expectMatchesGolden(dump, LUMARO_SOURCE_DIR "/tests/engine/scene/golden/particles.txt");
}

} // namespace
