/*
 * Checks the details recorded for each drawn sprite: node, opacity, picture name and bounds. One
 * test uses a texture made from pixels in a parent and child tree, and the other writes a PNG to a
 * temporary folder and loads it through the resource root. Both step the stage once and then read
 * the renderer's list of draws.
 */
#include "support/StageTest.h"

#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "support/TempPath.h"

#include <filesystem>

#include <vector>

namespace {

/// What the recording renderer saw: the drawn order, opacity and placement of plain sprites.
class DrawnScene : public support::StageTest {
  protected:
    void SetUp() override {
        scene = stage::Scene::create();
        stage.run(scene);
        std::vector<uint8_t> white(8 * 8 * 4, 255);
        texture = stage.renderer().createTextureFromPixels(8, 8, white.data(), false, "white");
    }
    stage::Sprite* sprite(stage::Node* parent, int z = 0) {
        auto* s = stage::Sprite::createWithTexture(texture.get());
        parent->addChild(s, z);
        return s;
    }
    stage::Scene* scene = nullptr;
    stage::RefPtr<stage::Texture> texture;
};

TEST_F(DrawnScene, DrawOrderOpacityAndVisibility) {
    auto* parent = sprite(scene);
    parent->setPosition(100, 100);
    auto* behind = sprite(parent, -1);
    auto* front = sprite(parent, 1);
    auto* hidden = sprite(scene);
    hidden->setVisible(false);
    sprite(hidden); // an invisible node hides its subtree

    // Both values multiply on the way down: 128 × 128 / 255 is about 64, which is what the front
    // child is drawn with.
    parent->setOpacity(128);
    front->setOpacity(128);
    stage.step();
    const auto& draws = stage.renderer().draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].node, behind);
    EXPECT_EQ(draws[1].node, parent);
    EXPECT_EQ(draws[2].node, front);
    EXPECT_NEAR(draws[1].opacity, 128 / 255.f, 1e-3);
    EXPECT_NEAR(draws[2].opacity, 64 / 255.f, 1e-3) << "opacity cascades into what is drawn";
    EXPECT_EQ(draws[2].picture, "white");
    // Default sprite anchor is the middle: an 8 × 8 picture around the parent's position.
    EXPECT_EQ(draws[1].bounds, stage::Rect(96, 96, 8, 8));
    // The parent's lower left corner is (96, 96), and centring 8 × 8 there gives an origin of 96 -
    // 4 = 92 on both axes.
    EXPECT_EQ(draws[2].bounds, stage::Rect(92, 92, 8, 8)) << "a child at (0, 0) centres on the parent's corner";
}

TEST_F(DrawnScene, PicturesFromFilesOnceLoadingIsOn) {
    const std::filesystem::path root = support::uniqueTempPath("drawn-scene");
    std::filesystem::create_directories(root / "res");
    ASSERT_TRUE(stage::Image(12, 6).savePng((root / "res/pic.png").string()));
    stage::FileUtils::getInstance()->setResourceRoot(root.string());
    stage.loadPictures();
    auto* s = stage::Sprite::create("res/pic.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), stage::Size(12, 6));
    scene->addChild(s);
    stage.step();
    ASSERT_EQ(stage.renderer().draws().size(), 1u);
    EXPECT_NE(stage.renderer().draws()[0].picture.find("res/pic.png"), std::string::npos);
    // The file helper is a singleton that outlives this test, so its root is moved off the
    // temporary folder before that folder is deleted.
    stage::FileUtils::getInstance()->setResourceRoot(".");
    std::filesystem::remove_all(root);
}

} // namespace
