/*
 * Feeds the sprite frame cache from sheet files and from atlas regions, then reads the frames back
 * by name to check rectangle, rotation, offset and original size. The fixture points the resource
 * root at a temporary directory, so sheets written by a test load under their usual "res/..."
 * names. The cache and FileUtils are shared instances that outlive a test, which is why both are
 * put back afterwards.
 */
#include "engine/services/SpriteFrameCache.h"

#include "LogLines.h"
#include "TempDir.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using stage::SpriteFrameCache;
using stage::test::allLines;
using stage::test::countLines;
using support::LogCapture;

namespace {

class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The stream in write() does not create directories, so this one must exist before a sheet
        // is written.
        std::filesystem::create_directories(dir_.file("res/Sheets"));
        stage::FileUtils::getInstance()->setResourceRoot(dir_.path());
        cache_->removeSpriteFrames();
    }
    void TearDown() override {
        cache_->removeSpriteFrames();
        // Later tests must not resolve names against this test's directory.
        stage::FileUtils::getInstance()->setResourceRoot(".");
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_.file(name)) << text; }

    stage::test::TempDir dir_;
    SpriteFrameCache* cache_ = SpriteFrameCache::getInstance();
};

} // namespace

// The two frames use different keys for the rectangle, "frame" and "textureRect". The second gives
// no offset, rotation or source size, so it covers the defaults.
TEST_F(SpriteFrameCacheTest, ReadsSpriteSheets) {
    write("res/Sheets/germs.plist", R"(<plist><dict>
<key>frames</key><dict>
  <key>germ01.png</key><dict>
    <key>frame</key><string>{{2,4},{30,40}}</string>
    <key>offset</key><string>{-1.5,2}</string>
    <key>rotated</key><true/>
    <key>sourceSize</key><string>{34,46}</string>
  </dict>
  <key>germ02.png</key><dict>
    <key>textureRect</key><string>{{40,4},{10,12}}</string>
  </dict>
</dict>
<key>metadata</key><dict><key>textureFileName</key><string>germs-sheet.png</string></dict>
</dict></plist>)");
    EXPECT_EQ(cache_->addSpriteFramesWithFile("res/Sheets/germs.plist"), 2);
    stage::SpriteFrame* f = cache_->getSpriteFrameByName("germ01.png");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getTexturePath(), "res/Sheets/germs-sheet.png"); // beside the sheet
    EXPECT_EQ(f->getRect(), stage::Rect(2, 4, 30, 40));
    EXPECT_TRUE(f->isRotated());
    EXPECT_EQ(f->getOffset(), stage::Vec2(-1.5f, 2));
    EXPECT_EQ(f->getOriginalSize(), stage::Size(34, 46));
    stage::SpriteFrame* g = cache_->getSpriteFrameByName("germ02.png");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getOriginalSize(), stage::Size(10, 12)); // untrimmed = the rect when not given

    // Both frames came from this texture, so removing by its path empties the cache.
    cache_->removeSpriteFramesFromTexture("res/Sheets/germs-sheet.png");
    EXPECT_EQ(cache_->size(), 0u);
}

TEST_F(SpriteFrameCacheTest, ABadSheetAddsNothing) {
    write("res/Sheets/half.plist", R"(<plist><dict><key>frames</key><dict>
  <key>ok.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
  <key>zero.png</key><dict><key>frame</key><string>{{0,0},{0,8}}</string></dict>
</dict></dict></plist>)");
    LogCapture log;
    // "zero.png" has width 0, which rejects the whole sheet: "ok.png" is valid and listed first,
    // but must not be left behind.
    EXPECT_EQ(cache_->addSpriteFramesWithFile("res/Sheets/half.plist"), 0);
    EXPECT_FALSE(cache_->hasSpriteFrame("ok.png"));
    EXPECT_EQ(countLines(log, "frame \"zero.png\" has no usable rectangle"), 1) << allLines(log);
    // This sheet was not written, and a file that cannot be read also counts as 0 frames added.
    EXPECT_EQ(cache_->addSpriteFramesWithFile("res/Sheets/none.plist"), 0);
    EXPECT_EQ(cache_->getSpriteFrameByName("nope"), nullptr);
    EXPECT_EQ(cache_->getSpriteFrameByName("nope"), nullptr);
    EXPECT_EQ(countLines(log, "\"nope\""), 1); // a miss is reported once per name
}

TEST_F(SpriteFrameCacheTest, AtlasRegionOffsetsBecomeCentreOffsets) {
    // A 20x10 region trimmed out of a 30x30 picture, 4 from its left and 6 from its bottom.
    cache_->addSpriteFramesFromAtlasRegions({{"eye", 100, 50, 20, 10, true, 4, 6, 30, 30}, {"plain", 0, 0, 8, 8}},
                                            "res/Pets/Pets.png");
    stage::SpriteFrame* eye = cache_->getSpriteFrameByName("eye");
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->getRect(), stage::Rect(100, 50, 20, 10));
    EXPECT_TRUE(eye->isRotated());
    // The region's centre lies at (4 + 20/2, 6 + 10/2) = (14, 11) in the picture, whose centre is
    // (15, 15), so the offset is (-1, -4).
    EXPECT_EQ(eye->getOffset(), stage::Vec2(4 + 10 - 15, 6 + 5 - 15));
    EXPECT_EQ(eye->getOriginalSize(), stage::Size(30, 30));
    // Given no trim values, the region counts as its own full picture, so the centres coincide.
    EXPECT_EQ(cache_->getSpriteFrameByName("plain")->getOffset(), stage::Vec2(0, 0));
}
