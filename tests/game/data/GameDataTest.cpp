/*
 * Checks the level catalogue and the helpers that turn its entries and atlas files into nodes,
 * animations and sprite frames. Most tests use the small catalogue below, written to the temporary
 * content folder and loaded by init, with skeletons and atlases answered by the scene fixture's
 * callbacks. Tests that need real parsing call SkeletonLoader::useEngine first. The last two move
 * the resource root to the built content pack and are skipped when it is absent. The GameData
 * object is shared by all tests, so init has to run again after each change of content.
 */
#include "SceneFixture.h"

#include "game/data/GameData.h"
#include "game/data/SkeletonLoader.h"

#include "engine/scene/Node.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/time/Animate.h"
#include "engine/time/Animation.h"
#include "engine/time/RepeatForever.h"

#include <cmath>

using stage::SpriteFrameCache;

namespace {
// The gaps are deliberate: Building1/Level2 has no Vehicle, Building2 starts at Level15, there is
// no Building3, and Extra is a string where the buildings are dictionaries.
const char* kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>Building1</key><dict>
    <key>Level1</key><dict><key>Pet</key><string>Cat</string><key>Tools</key><string>abm1</string>
      <key>HappySound</key><string>cat.mp3</string><key>Vehicle</key><string>Truck</string></dict>
    <key>Level2</key><dict><key>Pet</key><string>Dog</string></dict>
  </dict>
  <key>Building2</key><dict>
    <key>Level15</key><dict><key>Pet</key><string>Owl</string><key>Vehicle</key><string>Balloon</string></dict>
  </dict>
  <key>Extra</key><string>ignored</string>
</dict></plist>
)";
} // namespace

class GameDataTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Needs the content folder from the base SetUp, and must come before init, which reads
        // this file.
        writeContent("res/GameData.plist", kCatalogue);
        data = GameData::getInstance();
        data->init(); // the singleton outlives tests: reload from this test's content
    }
    GameData* data = nullptr;
};

TEST_F(GameDataTest, LookupsWalkBuildingThenLevel) {
    EXPECT_EQ(data->getLevelFromBuilding(2, 15).at("Pet").asString(), "Owl");
    EXPECT_EQ(data->getLevelFromBuilding(1, 1).at("Tools").asString(), "abm1");
    // Building1 holds Level1 and Level2, hence two entries.
    EXPECT_EQ(data->getBuilding(1).size(), 2u);
    EXPECT_FLOAT_EQ(data->designSize.width, 1920);
    EXPECT_FLOAT_EQ(data->designSize.height, 1080);

    // Level15 exists, but under Building2; a lookup must not find it through another building. The
    // answer is an empty map plus one log line naming the path.
    EXPECT_TRUE(data->getLevelFromBuilding(1, 15).empty());
    EXPECT_TRUE(logged("GameData: res/GameData.plist has no dictionary Building1/Level15"));
    EXPECT_TRUE(data->getBuilding(3).empty());
    EXPECT_TRUE(logged("GameData: res/GameData.plist has no dictionary Building3"));

    // Every scene asks again: each gap is said once.
    log_->clear();
    // The Building3 gap was logged by getBuilding above, and asking for it through
    // getLevelFromBuilding must add no second error.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(data->getLevelFromBuilding(1, 15).empty());
        EXPECT_TRUE(data->getLevelFromBuilding(3, 1).empty());
    }
    EXPECT_TRUE(log_->errors().empty());
}

TEST_F(GameDataTest, MissingCatalogueIsEmpty) {
    // The root dictionary is never closed. The catalogue loaded by SetUp must be gone after init,
    // not kept as a fallback.
    writeContent("res/GameData.plist", "<plist><dict><key>Building1</key>"); // damaged
    data->init();
    EXPECT_TRUE(data->catalogue.empty());
    EXPECT_TRUE(data->getLevelFromBuilding(1, 1).empty());
}

TEST_F(GameDataTest, VehicleSkeletonIsNamedByTheLevel) {
    // Building2/Level15 names "Balloon", which becomes the .json and .atlas paths under
    // res/Animations, loaded at scale 1.
    EXPECT_NE(data->createVehicleOfLevel(2, 15), nullptr);
    EXPECT_EQ(data->createVehicleOfLevel(1, 2), nullptr);
    EXPECT_TRUE(logged("GameData: res/GameData.plist Building1/Level2 has no \"Vehicle\""));
    // One entry for two calls: the level without a vehicle returns null before any skeleton is
    // loaded.
    EXPECT_EQ(loadedSkeletons_,
              std::vector<std::string>{"res/Animations/Balloon.json res/Animations/Balloon.atlas 1.000000"});
}

TEST_F(GameDataTest, RescaleFitsTheSmallerAxis) {
    const struct {
        float width, height, scale;
    } cases[] = {{2560, 1440, 1.3333334f}, {2340, 1080, 1.0f}, {1280, 1024, 0.6666667f}, {1920, 1080, 1.0f}};
    for (const auto& c : cases) {
        setFrame(stage::Size(c.width, c.height));
        stage::Node* node = stage::Node::create();
        // Starts away from the corner, so the check below shows that rescale itself moves the
        // anchor to (0, 0).
        node->setAnchorPoint(stage::Vec2(0.5f, 0.5f));
        // The 7.0 has no effect on the expected scale, which follows from the frame size alone.
        GameData::rescale(node, 7.0f);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(node->getAnchorPoint(), stage::Vec2(0, 0));
    }
    EXPECT_TRUE(logged("actualWinSize: 2340.000000 actualWinSize: 1080.000000"));
    EXPECT_TRUE(logged("factorX: 1.218750 factorY: 1.000000"));
    EXPECT_TRUE(logged("scalex: 0.666667 scaley: 0.666667"));
}

TEST_F(GameDataTest, CreateAnimationLooksUpEachNumberedFrame) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<stage::AtlasRegionDesc> regions;
    // Frames 2 and 6 lie just outside the range requested below, so a range that is off by one at
    // either end would pick up a real frame and be noticed.
    for (const char* name : {"f02.png", "f03.png", "f04.png", "f05.png", "f06.png"}) {
        stage::AtlasRegionDesc r;
        r.name = name;
        r.width = r.height = 4;
        regions.push_back(r);
    }
    cache->addSpriteFramesFromAtlasRegions(regions, "res/f.png");

    // Both ends are included: 3 to 5 gives f03, f04 and f05.
    auto* once = dynamic_cast<stage::Animate*>(GameData::createAnimation("f%02d.png", 3, 5, false, 0.1f));
    ASSERT_NE(once, nullptr);
    const auto& frames = once->getAnimation()->getFrames();
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frames.at(i), cache->getSpriteFrameByName(stage::format("f%02d.png", i + 3))) << i;
    EXPECT_FLOAT_EQ(once->getAnimation()->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(once->getAnimation()->getLoops(), 1u);

    // With the loop flag the result is a RepeatForever instead of a bare Animate.
    EXPECT_NE(dynamic_cast<stage::RepeatForever*>(GameData::createAnimation("f%02d.png", 3, 5, true, 0.1f)), nullptr);

    // A first number above the last gives an animation without frames, not null, so callers can
    // still run the result.
    auto* empty = dynamic_cast<stage::Animate*>(GameData::createAnimation("f%02d.png", 6, 5, false, 0.1f));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getAnimation()->getFrames().empty());
}

TEST_F(GameDataTest, CreateAnimationRefusesFormatsThatReadOtherArguments) {
    const struct {
        const char* format;
        // The number of conversions that read one int, or -1 when the format would read something
        // else or is cut short. "%%" reads nothing, so "%i_%%" counts 1; "%*d" takes an additional
        // width argument, "%ld" reads a long, and "f%" ends inside a conversion.
        int conversions;
    } formats[] = {{"f%02d.png", 1}, {"%i_%%", 1}, {"f%x", 1},   {"plain.png", 0}, {"f%s.png", -1},
                   {"f%d%d", 2},     {"f%*d", -1}, {"f%ld", -1}, {"f%f", -1},      {"f%", -1}};
    for (const auto& f : formats) EXPECT_EQ(GameData::countIntConversions(f.format), f.conversions) << f.format;
    EXPECT_EQ(GameData::countIntConversions(nullptr), -1);

    // One format for each refusal: a wrong argument type, two conversions, and none. The frame
    // number is the one argument on offer, so anything but a count of 1 is turned down with a log
    // line and an empty animation.
    for (const char* format : {"f%s.png", "f%d%d.png", "plain.png"}) {
        auto* a = dynamic_cast<stage::Animate*>(GameData::createAnimation(format, 1, 3, false, 0.1f));
        ASSERT_NE(a, nullptr) << format;
        EXPECT_TRUE(a->getAnimation()->getFrames().empty()) << format;
        EXPECT_TRUE(logged(stage::format(
            "GameData::createAnimation: frame name format \"%s\" must hold exactly one integer conversion", format)));
    }
    // The frame name becomes 71 characters long: 70 times x and the digit 1. No such frame was
    // added, so the animation has to come back empty.
    const std::string longFormat = std::string(70, 'x') + "%d";
    auto* a = dynamic_cast<stage::Animate*>(GameData::createAnimation(longFormat.c_str(), 1, 1, false, 0.1f));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->getAnimation()->getFrames().empty());
}

TEST_F(GameDataTest, LoadSpineAtlasAddsEveryRegionUnderItsName) {
    stage::AtlasRegionDesc one;
    one.name = "one";
    one.width = 10;
    one.height = 20;
    // Copied before the rotation and original size are set, so "one" keeps the defaults for both.
    stage::AtlasRegionDesc two = one;
    two.name = "two";
    two.rotated = true;
    two.originalWidth = 12;
    two.originalHeight = 24;
    atlases_["res/UI/sheet.atlas"] = {one, two};

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The return value is the number of regions added.
    EXPECT_EQ(GameData::loadSpineAtlas("res/UI/sheet.atlas", "res/UI/sheet.png"), 2);
    ASSERT_TRUE(cache->hasSpriteFrame("one"));
    ASSERT_TRUE(cache->hasSpriteFrame("two"));
    stage::SpriteFrame* frame = cache->getSpriteFrameByName("two");
    EXPECT_EQ(frame->getTexturePath(), "res/UI/sheet.png");
    EXPECT_TRUE(frame->isRotated());
    // The original size comes from the descriptor's own fields, 12 x 24, and not from the packed
    // 10 x 20.
    EXPECT_EQ(frame->getOriginalSize(), stage::Size(12, 24));

    EXPECT_EQ(GameData::loadSpineAtlas("res/UI/none.atlas", "res/UI/none.png"), 0);
    // The text after the prefix is what the fixture's atlas callback put into its error argument.
    EXPECT_TRUE(log_->hasError("GameData::loadSpineAtlas: res/UI/none.atlas: no such file"));
}

TEST_F(GameDataTest, LoadSpineAtlasReadsARealAtlasFile) {
    // Replaces the fixture's callbacks with the engine's loader, so the text below is really
    // parsed.
    SkeletonLoader::useEngine();
    writeContent("res/UI/sheet.atlas", "sheet.png\nsize: 64,64\nfilter: Linear,Linear\n"
                                       "one\nbounds: 0,0,10,20\n"
                                       "two\nbounds: 10,0,8,6\noffsets: 1,2,12,10\nrotate: 90\n");
    EXPECT_EQ(GameData::loadSpineAtlas("res/UI/sheet.atlas", "res/UI/sheet.png"), 2);
    stage::SpriteFrame* two = SpriteFrameCache::getInstance()->getSpriteFrameByName("two");
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->isRotated());
    // The last two numbers of the offsets line give the original size, 12 x 10, while bounds gives
    // the packed 8 x 6.
    EXPECT_EQ(two->getOriginalSize(), stage::Size(12, 10));
    EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame("one"));

    // A size that is not a number makes the whole atlas unreadable: nothing is added, and the
    // error names the file.
    writeContent("res/UI/bad.atlas", "bad.png\nsize: x\n");
    EXPECT_EQ(GameData::loadSpineAtlas("res/UI/bad.atlas", "res/UI/bad.png"), 0);
    EXPECT_TRUE(log_->hasError("GameData::loadSpineAtlas: res/UI/bad.atlas: the atlas could not be read"));
}

TEST_F(GameDataTest, GeneratedCatalogueAnswersEveryBuildingAndLevel) {
    // Leaves the small catalogue behind; init below then reads the generated one.
    stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
    if (!stage::FileUtils::getInstance()->isFileExist("res/GameData.plist")) GTEST_SKIP() << "no content pack built";
    data->init();
    for (int b = 1; b <= 2; ++b)
        for (int l = 1; l <= 15; ++l) {
            const stage::ValueMap level = data->getLevelFromBuilding(b, l);
            for (const char* key : {"Pet", "Tools", "HappySound", "Vehicle"}) {
                auto it = level.find(key);
                // Has to stop the test on failure, since the iterator is dereferenced next.
                ASSERT_NE(it, level.end()) << "Building" << b << "/Level" << l << " " << key;
                EXPECT_EQ(it->second.getType(), stage::Value::Type::String) << "Building" << b << "/Level" << l;
                // An empty complaint code is allowed: that level's hospital uses the default set.
                if (std::string(key) != "Tools") {
                    EXPECT_FALSE(it->second.asString().empty()) << "Building" << b << "/Level" << l << " " << key;
                }
            }
        }
}

TEST_F(GameDataTest, GeneratedVehiclesLoad) {
    stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
    if (!stage::FileUtils::getInstance()->isFileExist("res/GameData.plist")) GTEST_SKIP() << "no content pack built";
    // The fixture's callback returns plain nodes, which would fail the cast to SkeletonAnimation
    // below.
    SkeletonLoader::useEngine();
    data->init();
    for (int b = 1; b <= 2; ++b)
        for (int l = 1; l <= 15; ++l)
            EXPECT_NE(dynamic_cast<stage::SkeletonAnimation*>(data->createVehicleOfLevel(b, l)), nullptr)
                << "Building" << b << "/Level" << l;
    // Log capture began in SetUp, so this covers the catalogue load as well as all 30 vehicles.
    EXPECT_TRUE(log_->errors().empty());
}
