/*
 * Checks how a particle property list becomes a ParticleSystemConfig: number conversion, defaults,
 * limits, blend factors and error messages. Most tests hand a ValueMap straight to fromValueMap,
 * usually the smallest valid map with one entry changed. The first test parses real XML
 * beforehand, and the last goes through fromFile, which needs the resource root to be set.
 * Failures are judged by an empty result together with a fragment of the error text.
 */
#include "engine/scene/ParticleSystemConfig.h"
#include "support/TempPath.h"

#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

using stage::BlendMode;
using stage::ParticleSystemConfig;
using stage::Value;
using stage::ValueMap;

namespace {

// Holds just the two required keys, so a test can add, replace or erase one entry and know that
// the outcome comes from that entry. It returns a fresh map on each call, so edits do not leak
// between cases.
ValueMap minimal() { return {{"maxParticles", Value(50)}, {"particleLifespan", Value(1.5)}}; }

} // namespace

TEST(ParticleSystemConfig, ReadsMixedNumberTypesAndSentinels) {
    // As real files store them: blend factors as integers or reals, numbers as strings, -1 sentinels.
    const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><real>197.9</real>
  <key>particleLifespan</key><integer>2</integer>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><real>1</real>
  <key>angle</key><string>90</string>
  <key>angleVariance</key><real>-360</real>
  <key>maxRadius</key><real>120</real>
  <key>minRadius</key><real>-1</real>
  <key>rotatePerSecond</key><integer>45</integer>
  <key>finishParticleSize</key><real>-1</real>
  <key>rotationEndVariance</key><integer>3600</integer>
  <key>startColorRed</key><real>0.25</real>
  <key>finishColorAlpha</key><integer>1</integer>
  <key>blendFuncSource</key><real>770</real>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>yCoordFlipped</key><integer>-1</integer>
  <key>positionType</key><integer>2</integer>
  <key>rotationIsDir</key><true/>
  <key>blendAdditive</key><real>0</real>
  <key>textureFileName</key><string>spark.png</string>
</dict></plist>)";
    std::string error;
    // Parsing is asserted first, so a mistake in the XML is reported as such and not as a
    // conversion fault.
    auto root = stage::PlistReader::parse(text, &error);
    ASSERT_TRUE(root) << error;
    auto c = ParticleSystemConfig::fromValueMap(root->asValueMap(), "spark.plist", &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->maxParticles, 197); // truncated
    EXPECT_FLOAT_EQ(c->life, 2);
    EXPECT_FLOAT_EQ(c->duration, -1);
    EXPECT_EQ(c->mode, ParticleSystemConfig::Mode::Radius);
    EXPECT_FLOAT_EQ(c->angle, 90);
    EXPECT_FLOAT_EQ(c->angleVar, -360);
    EXPECT_FLOAT_EQ(c->startRadius, 120);
    // The -1 for the end radius and for the end size must come through unchanged, because the
    // simulation gives it the meaning "keep the start value".
    EXPECT_FLOAT_EQ(c->endRadius, -1);
    EXPECT_FLOAT_EQ(c->rotatePerSecond, 45);
    EXPECT_FLOAT_EQ(c->endSize, -1);
    EXPECT_FLOAT_EQ(c->endSpinVar, 3600);
    EXPECT_FLOAT_EQ(c->startColor.r, 0.25f);
    EXPECT_FLOAT_EQ(c->endColor.a, 1);
    // The pair 770 and 1 selects Additive even though the same file says blendAdditive 0, so that
    // key must not override the factors.
    EXPECT_EQ(c->blend, BlendMode::Additive);
    EXPECT_EQ(c->yCoordFlipped, -1);
    EXPECT_EQ(c->positionType, ParticleSystemConfig::PositionType::Grouped);
    EXPECT_TRUE(c->rotationIsDir);
    EXPECT_EQ(c->textureFileName, "spark.png");
}

TEST(ParticleSystemConfig, MissingOptionalKeysTakeTheirDefaults) {
    std::string error;
    // All keys beyond the two required ones are absent here, so each value below is a default that
    // existing files may rely on.
    auto c = ParticleSystemConfig::fromValueMap(minimal(), "m.plist", &error);
    ASSERT_TRUE(c) << error;
    EXPECT_FLOAT_EQ(c->duration, -1);
    EXPECT_EQ(c->yCoordFlipped, 1);
    EXPECT_EQ(c->blendSource, 770);
    EXPECT_EQ(c->blendDestination, 771);
    EXPECT_EQ(c->blend, BlendMode::Normal);
    EXPECT_EQ(c->mode, ParticleSystemConfig::Mode::Gravity);
    EXPECT_EQ(c->positionType, ParticleSystemConfig::PositionType::Free);
    // With no colour keys the start alpha is 0, which is why fixtures that want visible particles
    // must set alpha themselves.
    EXPECT_FLOAT_EQ(c->startColor.a, 0);
    EXPECT_FLOAT_EQ(c->speed, 0);
}

TEST(ParticleSystemConfig, HugePoolsAreCapped) {
    ValueMap m = minimal();
    m["maxParticles"] = Value(5000000);
    // An oversized pool is reduced to the cap and still loads. The null error pointer also shows
    // that callers may decline the message.
    auto c = ParticleSystemConfig::fromValueMap(m, "m.plist", nullptr);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, ParticleSystemConfig::kMaxParticlesCap);
}

TEST(ParticleSystemConfig, FaultsNameTheFileAndKey) {
    // Each case changes one key of the minimal map and expects a fragment of the message, so the
    // wording around the fragment may change without breaking the test.
    struct Case {
        const char* key;
        Value value; // a null Value removes the key
        const char* expected;
    } cases[] = {
        {"maxParticles", Value(), "m.plist: required key 'maxParticles' is missing"},
        {"particleLifespan", Value(), "required key 'particleLifespan'"},
        {"maxParticles", Value(-4), "'maxParticles' is negative"},
        {"emitterType", Value(2), "'emitterType' is 2"},
        {"positionType", Value(7), "'positionType' is 7"},
        {"speed", Value(stage::ValueVector{}), "'speed' is a array, not a number"},
        {"gravityy", Value(std::nan("")), "'gravityy' is not a finite number"},
        {"textureFileName", Value(3), "'textureFileName' is not a string"},
    };
    for (const auto& c : cases) {
        ValueMap m = minimal();
        // The key is erased and not set to a null Value, because the case is about a key that is
        // absent from the map.
        if (c.value.isNull()) m.erase(c.key);
        else m[c.key] = c.value;
        std::string error;
        EXPECT_FALSE(ParticleSystemConfig::fromValueMap(m, "m.plist", &error)) << c.key;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(ParticleSystemConfig, BlendFactorPairs) {
    // The last two pairs are not recognised but still yield a usable mode: 0/0 falls back to
    // Normal and 772/1 to Additive, each with known set to false.
    struct Case {
        int src, dst;
        BlendMode mode;
        bool known;
    } cases[] = {
        {770, 771, BlendMode::Normal, true}, {1, 771, BlendMode::Normal, true},   {770, 1, BlendMode::Additive, true},
        {1, 1, BlendMode::Additive, true},   {774, 0, BlendMode::Multiply, true}, {774, 771, BlendMode::Multiply, true},
        {1, 769, BlendMode::Screen, true},   {0, 0, BlendMode::Normal, false},    {772, 1, BlendMode::Additive, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // the flag unwritten.
        bool known = !c.known;
        EXPECT_EQ(ParticleSystemConfig::blendModeForFactors(c.src, c.dst, &known), c.mode) << c.src << "/" << c.dst;
        EXPECT_EQ(known, c.known) << c.src << "/" << c.dst;
    }
}

TEST(ParticleSystemConfig, FileErrors) {
    const std::string dir = support::uniqueTempPath("particle_config");
    std::filesystem::create_directories(dir);
    // fromFile is given bare names below, and they are looked up under this root.
    stage::FileUtils::getInstance()->setResourceRoot(dir);
    std::string error;
    EXPECT_FALSE(ParticleSystemConfig::fromFile("missing_particle.plist", &error));
    EXPECT_NE(error.find("missing_particle.plist: particle file not found"), std::string::npos) << error;

    std::string path = dir + "/broken_particle.plist";
    std::ofstream(path) << "<plist version=\"1.0\"><dict><key>maxParticles</key>\n<real>oops</real></dict></plist>";
    EXPECT_FALSE(ParticleSystemConfig::fromFile("broken_particle.plist", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}
