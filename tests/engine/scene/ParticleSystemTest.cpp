/*
 * Checks ParticleSystem as a scene node, from file on disk to recorded draw. The fixture makes a
 * temporary resource root and a running scene; a test writes property lists there, creates nodes
 * from them, adds them to the scene and steps the stage. Results are read from the node, from the
 * log, or from the bounds and blend mode of what the renderer recorded. FileUtils, the texture
 * cache and the config cache are shared by the whole process, so the fixture prepares them before
 * each test.
 */
#include "ParticleFixtures.h"
#include "support/LogCapture.h"
#include "support/StageTest.h"
#include "support/TempPath.h"

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TextureCache.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace particle_fixtures;
using stage::ParticleSystem;

// A still cloud: every particle sits on the emitter for 10 s, so only the emitter's moves show.
const char* kStill = "<key>maxParticles</key><integer>5</integer>"
                     "<key>particleLifespan</key><real>10</real>"
                     "<key>emissionRate</key><real>1000</real>"
                     "<key>startParticleSize</key><real>10</real>"
                     "<key>finishParticleSize</key><real>-1</real>"
                     "<key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>1</real>"
                     "<key>startColorRed</key><real>1</real><key>finishColorRed</key><real>1</real>";

// Owns the directory and the stage set-up. Tests write their files first and create nodes
// afterwards, since creation reads the file by its name under the root.
class ParticleNodes : public support::StageTest {
  protected:
    void SetUp() override {
        dir = support::uniqueTempPath("particle_nodes");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/fx");
        stage::FileUtils::getInstance()->setResourceRoot(dir);
        stage::TextureCache::getInstance()->setRenderer(&stage.renderer());
        // Configs are cached across tests while names such as fx/up.plist are used more than once
        // with different contents, so a leftover entry could hide the file just written.
        ParticleSystem::purgeCachedConfigs();
        scene = stage::Scene::create();
        stage.run(scene);
    }
    void TearDown() override {
        // The cache outlives this fixture, so it must let go of the stage's renderer before the
        // stage is destroyed.
        stage::TextureCache::getInstance()->setRenderer(nullptr);
        ParticleSystem::purgeCachedConfigs();
        std::filesystem::remove_all(dir);
    }
    // Takes only the key lines and adds the surrounding document. An existing file of that name is
    // overwritten, but its directory must already exist.
    void write(const std::string& name, const std::string& body) { std::ofstream(dir + "/" + name) << plist(body); }
    void writePng(const std::string& name) {
        auto bytes = pngBytes();
        std::ofstream(dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Expects the node to have produced exactly one draw. With none it records a failure and
    // returns an empty rectangle, so the caller goes on without indexing an empty list.
    stage::Rect drawnBounds(const ParticleSystem* p) {
        auto draws = stage.renderer().drawsOf(p);
        EXPECT_EQ(draws.size(), 1u);
        return draws.empty() ? stage::Rect() : draws[0].bounds;
    }

    std::string dir;
    stage::Scene* scene = nullptr;
};

TEST_F(ParticleNodes, TextureComesFromTheFileBesideThenTheEmbeddedPictureThenADot) {
    writePng("fx/spark.png");
    std::filesystem::create_directories(dir + "/fx/art");
    writePng("fx/art/glow.png");
    const std::string embedded = "<key>textureImageData</key><string>" + base64(gzip(pngBytes())) + "</string>";
    // Just the eight-byte TIFF header in big-endian order: the "MM" mark, the number 42 (written
    // as '*') and the offset 8. It is enough to be recognised as TIFF.
    const std::vector<uint8_t> tiff = {'M', 'M', 0, '*', 0, 0, 0, 8};
    // The cases follow the order of preference. A foreign absolute path is reduced to its file
    // name and found beside the property list, while a relative path keeps its subdirectory. If
    // the file is gone, the embedded picture is used under a name ending in "#gone.png". If that
    // cannot be decoded or is absent, the built-in dot is used and an error is logged.
    struct Case {
        std::string body;
        const char* picture; // part of the texture's name
        const char* error;   // "" when nothing is logged
    } cases[] = {
        {"<key>textureFileName</key><string>/Users/designer/art/spark.png</string>", "fx/spark.png", ""},
        {"<key>textureFileName</key><string>art/glow.png</string>", "fx/art/glow.png", ""},
        {"<key>textureFileName</key><string>gone.png</string>" + embedded, "#gone.png", ""},
        {"<key>textureFileName</key><string>gone.png</string><key>textureImageData</key><string>" + base64(gzip(tiff)) +
             "</string>",
         "built-in", "TIFF, which is not supported"},
        {"", "built-in", "no textureFileName and no textureImageData"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case has its own file name, so the config cache cannot return the previous case's
        // data.
        const std::string name = "fx/case" + std::to_string(n++) + ".plist";
        write(name, std::string(kStill) + c.body);
        // Created inside the loop and before the node, so it captures the messages of this case
        // alone.
        support::LogCapture log;
        ParticleSystem* p = ParticleSystem::create(name);
        ASSERT_TRUE(p) << name;
        ASSERT_TRUE(p->getTexture()) << name;
        EXPECT_NE(p->getTexture()->getPath().find(c.picture), std::string::npos) << p->getTexture()->getPath();
        // A fallback to the dot must be logged along with the file's name, while the other cases
        // must stay silent.
        if (*c.error) {
            EXPECT_TRUE(log.hasError(c.error)) << name;
            EXPECT_TRUE(log.hasError(name)) << "the message names the file";
        } else {
            EXPECT_TRUE(log.errors().empty()) << name;
        }
    }
}

TEST_F(ParticleNodes, BadFilesGiveNullAndNameTheFile) {
    // The file is well formed but lacks the required lifespan, so reading succeeds and the config
    // is what gets rejected.
    write("fx/bad.plist", "<key>maxParticles</key><integer>5</integer>");
    support::LogCapture log;
    EXPECT_EQ(ParticleSystem::create("fx/missing.plist"), nullptr);
    EXPECT_TRUE(log.hasError("fx/missing.plist"));
    EXPECT_EQ(ParticleSystem::create("fx/bad.plist"), nullptr);
    EXPECT_TRUE(log.hasError("required key 'particleLifespan' is missing"));
}

TEST_F(ParticleNodes, RunsOnTheFrameLoopAndDrawsOneBatch) {
    write("fx/glow.plist", std::string(kStill) + "<key>blendFuncSource</key><integer>770</integer>"
                                                 "<key>blendFuncDestination</key><integer>1</integer>");
    ParticleSystem* p = ParticleSystem::create("fx/glow.plist");
    ASSERT_TRUE(p);
    scene->addChild(p);
    stage.stepSeconds(1);
    EXPECT_EQ(p->getParticleCount(), 5u);
    auto draws = stage.renderer().drawsOf(p);
    ASSERT_EQ(draws.size(), 1u);
    // Five particles with four corners each make 20 vertices, all in the single batch.
    EXPECT_EQ(draws[0].vertexCount, 20);
    EXPECT_EQ(draws[0].blend, stage::BlendMode::Additive);
}

TEST_F(ParticleNodes, PositionTypesDecideWhatFollowsTheEmitter) {
    using PT = stage::ParticleSystemConfig::PositionType;
    write("fx/still.plist", kStill);
    // Free particles stay where they were born, Relative ones move with the parent but not with
    // the emitter, and Grouped ones move with both.
    struct Case {
        PT type;
        bool followsEmitter, followsParent;
    } cases[] = {{PT::Free, false, false}, {PT::Relative, false, true}, {PT::Grouped, true, true}};
    for (const auto& c : cases) {
        stage::Node* parent = stage::Node::create();
        scene->addChild(parent);
        ParticleSystem* p = ParticleSystem::create("fx/still.plist");
        p->setPositionType(c.type);
        p->setPosition(200, 200);
        parent->addChild(p);
        // The particles are born while the emitter is at x = 200, which is the reference for the
        // moves below.
        stage.step(2);
        ASSERT_EQ(p->getParticleCount(), 5u);
        const float x0 = drawnBounds(p).getMidX();
        EXPECT_NEAR(x0, 200, 0.01);

        p->setPosition(300, 200);
        stage.step();
        EXPECT_NEAR(drawnBounds(p).getMidX(), c.followsEmitter ? 300 : 200, 0.01) << static_cast<int>(c.type);
        // The emitter goes back first, so that the parent's shift of 50 is the only change left:
        // 250 for particles that follow it, 200 for those that do not.
        p->setPosition(200, 200);
        parent->setPosition(50, 0);
        stage.step();
        EXPECT_NEAR(drawnBounds(p).getMidX(), c.followsParent ? 250 : 200, 0.01) << static_cast<int>(c.type);
        // Takes the finished case out of the scene so that the next one starts with its own parent
        // and emitter.
        parent->removeFromParent();
    }
}

TEST_F(ParticleNodes, FlippedFilesAreMirroredBackAndFinishedSystemsCanRemoveThemselves) {
    // Moving straight up for 1 s, then gone; the −1 export mirrors that for a y-down screen.
    const std::string rising = std::string(kStill) + "<key>angle</key><real>90</real><key>speed</key><real>100</real>"
                                                     "<key>duration</key><real>0.05</real>"
                                                     "<key>particleLifespan</key><real>0.5</real>";
    write("fx/up.plist", rising);
    write("fx/up-flipped.plist", rising + "<key>yCoordFlipped</key><integer>-1</integer>");
    ParticleSystem* up = ParticleSystem::create("fx/up.plist");
    ParticleSystem* mirrored = ParticleSystem::create("fx/up-flipped.plist");
    ASSERT_TRUE(up && mirrored);
    // Removal from the tree may drop the last reference to the node, and the test still asks for
    // its parent afterwards.
    stage::RefPtr<ParticleSystem> keep(up); // so it can be looked at after it left the tree
    up->setAutoRemoveOnFinish(true);
    up->setPosition(500, 500);
    mirrored->setPosition(500, 500);
    scene->addChild(up);
    scene->addChild(mirrored);
    // At 100 units per second the first particles have moved about 25 units from 500, which clears
    // the limits of 510 and 490.
    stage.stepSeconds(0.25);
    EXPECT_GT(drawnBounds(up).getMidY(), 510);
    EXPECT_LT(drawnBounds(mirrored).getMidY(), 490);

    // In total 1.25 s have passed, well beyond the 0.05 s of emission plus 0.5 s of life, so both
    // systems are empty.
    stage.stepSeconds(1);
    EXPECT_EQ(up->getParent(), nullptr) << "stopped and empty: removed";
    EXPECT_EQ(mirrored->getParent(), scene) << "auto-removal is off by default";
}

TEST_F(ParticleNodes, AFileExportedForYDownDrawsLikeItsYUpTwin) {
    // The y-down export of an effect carries its y-related values mirrored: the angle and its
    // variance, the gravity's y and the tangential acceleration change sign. Drawn, the two coincide.
    const std::string common = std::string(kStill) + "<key>maxParticles</key><integer>20</integer>"
                                                     "<key>speed</key><real>120</real>"
                                                     "<key>speedVariance</key><real>40</real>";
    write("fx/up.plist", common + "<key>angle</key><real>30</real><key>angleVariance</key><real>50</real>"
                                  "<key>gravityy</key><real>-80</real>"
                                  "<key>tangentialAcceleration</key><real>40</real>");
    // The variance changes sign too, so that equal random draws stay mirrored: a draw of 0.5 gives
    // 30 + 25 = 55 degrees in one file and -30 - 25 = -55 in the other.
    write("fx/down.plist", common + "<key>angle</key><real>-30</real><key>angleVariance</key><real>-50</real>"
                                    "<key>gravityy</key><real>80</real>"
                                    "<key>tangentialAcceleration</key><real>-40</real>"
                                    "<key>yCoordFlipped</key><integer>-1</integer>");
    ParticleSystem* up = ParticleSystem::create("fx/up.plist");
    ParticleSystem* down = ParticleSystem::create("fx/down.plist");
    ASSERT_TRUE(up && down);
    for (ParticleSystem* p : {up, down}) {
        // Both systems need the same seed before the first step; with different random numbers the
        // two clouds could not coincide even if the mirroring were right.
        p->setSeed(11);
        p->setPosition(400, 400);
        scene->addChild(p);
    }
    stage.stepSeconds(0.5);
    ASSERT_EQ(up->getParticleCount(), down->getParticleCount());
    // Comparing all four edges of the bounds catches an error in either axis, which a comparison
    // of the centres could miss.
    const stage::Rect a = drawnBounds(up), b = drawnBounds(down);
    EXPECT_NEAR(a.getMinX(), b.getMinX(), 0.01);
    EXPECT_NEAR(a.getMaxX(), b.getMaxX(), 0.01);
    EXPECT_NEAR(a.getMinY(), b.getMinY(), 0.01);
    EXPECT_NEAR(a.getMaxY(), b.getMaxY(), 0.01);
    EXPECT_GT(a.size.width, 50) << "the particles did spread";
}

} // namespace
