/*
 * Prepares everything a menu scene reads before a test builds one, and undoes the parts that point
 * back into the fixture. SetUp loads the content pack, initialises the shared game data and
 * registers host methods that count and record their calls; the clock and the play scene factory
 * are replaced by lambdas over the fixture's fields. Tests then change those fields, call show()
 * and inspect shownLayer().
 */
#include "MenusFixture.h"

#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/data/LocalClock.h"
#include "game/data/SkeletonLoader.h"
#include "game/data/SoundManager.h"
#include "game/menus/HomeScene.h"
#include "game/menus/SelectLevelScene.h"
#include "game/platform/AdHelper.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"

using stage::HostBridge;
using stage::Value;
using stage::ValueVector;

void MenusFixture::SetUp() {
    SceneFixture::SetUp();
    stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
    // GTEST_SKIP leaves only this function, so a derived SetUp has to ask IsSkipped() before it
    // goes on.
    if (!stage::FileUtils::getInstance()->isFileExist("res/Backgrounds/LevelSelectBg1.json"))
        GTEST_SKIP() << "no content pack built";
    SkeletonLoader::useEngine();
    // Pictures load, so buttons have their true sizes.
    stage::TextureCache::getInstance()->setRenderer(&stage_->renderer());
    SoundManager::getInstance()->init();
    GameData::getInstance()->init();
    // These singletons outlive a test. Without the reset, a first visit left over would start the
    // map's tour.
    GameData::getInstance()->levelSelectFirstVisit = false;
    GameSharedData::getInstance()->lvl = 1;
    GameSharedData::getInstance()->sceneType = 0;

    const char* host = AdHelper::HOST_CLASS_PATH;
    HostBridge::registerStaticMethod(host, "showHosp", "()Z", [this](const ValueVector&) { return Value(showHosp_); });
    HostBridge::registerStaticMethod(host, "requestReview", "()V", [this](const ValueVector&) {
        ++reviewRequests_;
        // The default of -1 tells a key that was never stored from a stored 0.
        firstMailAtReview_ = stage::SettingsStore::getInstance()->getIntegerForKey("FirstMail", -1);
        return Value();
    });
    HostBridge::registerStaticMethod(host, "logEvent", "(Ljava/lang/String;)V", [this](const ValueVector& args) {
        events_.push_back(args.at(0).asString());
        return Value();
    });

    now_ = localTime(126, 100);
    // The lambda reads now_ on every call, so a test can move the date by assigning to it.
    LocalClock::set([this] { return now_; });
    SelectLevelScene::setPlaySceneFactory([this] {
        ++playScenesMade_;
        return stage::Scene::create();
    });
}

void MenusFixture::TearDown() {
    // Both lambdas capture this fixture and must be gone before it is destroyed.
    LocalClock::set({});
    SelectLevelScene::setPlaySceneFactory({});
    stage::TextureCache::getInstance()->setRenderer(nullptr);
    SceneFixture::TearDown();
}

void MenusFixture::show(stage::Scene* scene) {
    ASSERT_NE(scene, nullptr);
    stage::Director::getInstance()->replaceScene(scene);
    step(1);
}

stage::Node* MenusFixture::shownLayer() const {
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    // During a fade the running scene is the transition itself; its incoming scene holds the layer
    // wanted.
    if (auto* fade = dynamic_cast<stage::TransitionFade*>(scene)) scene = fade->getInScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return scene->getChildren().at(0);
}

stage::Vec2 MenusFixture::centreOf(const stage::Node* node) {
    const stage::Size size = node->getContentSize();
    return node->convertToWorldSpace(stage::Vec2(size.width / 2, size.height / 2));
}

std::tm MenusFixture::localTime(int yearsSince1900, int dayOfYear) {
    // Only the year and the day of the year are filled in; month, day and hour stay 0.
    std::tm t{};
    t.tm_year = yearsSince1900;
    t.tm_yday = dayOfYear;
    return t;
}
