// What a replaced scene alone used is let go once it is gone; what the next scene shares stays loaded.
#include "../SkeletonFiles.h"

#include "engine/director/TransitionFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SpriteFrameCache.h"
#include "support/HeadlessStage.h"

#include <map>

namespace {

using namespace stage;

// Counts the pictures read from disk.
class CountingRenderer : public HeadlessRenderer {
  public:
    RefPtr<Texture> createTextureFromFile(const std::string& fullPath) override {
        ++loads[std::filesystem::path(fullPath).filename().string()];
        return HeadlessRenderer::createTextureFromFile(fullPath);
    }
    std::map<std::string, int> loads;
};

class UnusedResourcesTest : public skeltest::SkeletonFiles {
  protected:
    void SetUp() override {
        SkeletonFiles::SetUp();
        for (const char* name : {"only_a.png", "shared.png", "framed.png"})
            ASSERT_TRUE(Image(4, 4).savePng(path(name)));
        stage_ = std::make_unique<support::HeadlessStage>();
        TextureCache::getInstance()->setRenderer(&pictures_);
    }
    void TearDown() override {
        stage_.reset();
        TextureCache::getInstance()->setRenderer(nullptr);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        SkeletonFiles::TearDown();
    }
    static Scene* sceneWith(std::initializer_list<const char*> pictures, bool pet) {
        Scene* s = Scene::create();
        for (const char* p : pictures) s->addChild(Sprite::create(p));
        if (pet) s->addChild(SkeletonAnimation::createWithJsonFile("tiny.json", "tiny.atlas"));
        return s;
    }
    static Texture* cached(const std::string& key) { return TextureCache::getInstance()->getTextureForKey(key); }

    CountingRenderer pictures_;
    std::unique_ptr<support::HeadlessStage> stage_;
};

TEST_F(UnusedResourcesTest, SceneChangesReleaseWhatOnlyTheLeftSceneUsed) {
    // A frame in the frame cache that only the cache holds, drawn once in the first scene.
    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create("framed.png", Rect(0, 0, 4, 4)), "framed");
    Scene* first = sceneWith({"only_a.png", "shared.png"}, true);
    first->addChild(Sprite::createWithSpriteFrameName("framed"));
    stage_->run(first);
    stage_->step();
    ASSERT_TRUE(cached("shared.png") && cached(path("tiny.png")) && cached("only_a.png") && cached("framed.png"));

    // Through a fade, to a scene with the shared picture and the same skeleton.
    stage_->director().replaceScene(TransitionFade::create(0.5f, sceneWith({"shared.png"}, true)));
    stage_->step(10);
    EXPECT_TRUE(cached("only_a.png")) << "the left scene still shows under the fade";
    stage_->stepSeconds(0.6);
    stage_->step(2);
    EXPECT_EQ(cached("only_a.png"), nullptr);
    EXPECT_EQ(cached("framed.png"), nullptr) << "the frame lets go of its picture";
    EXPECT_EQ(pictures_.loads["shared.png"], 1) << "kept, not reloaded";
    EXPECT_EQ(pictures_.loads["tiny.png"], 1) << "the page of an atlas in use stays";
    EXPECT_EQ(SkeletonDataCache::getInstance()->atlasCount(), 1u);

    // A plain replace by an empty scene lets go of everything.
    stage_->director().replaceScene(Scene::create());
    stage_->step(2);
    EXPECT_EQ(TextureCache::getInstance()->size(), 0u);
    EXPECT_EQ(SkeletonDataCache::getInstance()->skeletonCount(), 0u);
    EXPECT_EQ(SkeletonDataCache::getInstance()->atlasCount(), 0u);
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("framed");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->getTexture()) << "loads again on its next use";
}

// A scene someone else still holds is waited for; its pictures stay while it lives.
TEST_F(UnusedResourcesTest, AReplacedSceneStillHeldKeepsItsPictures) {
    Scene* first = sceneWith({"only_a.png"}, false);
    RefPtr<Scene> held(first);
    stage_->run(first);
    stage_->step();
    stage_->director().replaceScene(Scene::create());
    stage_->step(Director::kLeavingFrames + 2);
    EXPECT_TRUE(cached("only_a.png"));
    held.reset();
    stage_->director().replaceScene(Scene::create());
    stage_->step(2);
    EXPECT_EQ(cached("only_a.png"), nullptr);
}

} // namespace
