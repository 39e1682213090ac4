#include "game/app/GameApplication.h"
#include "game/data/LocalClock.h"
#include "game/data/SettingsKeys.h"

#include "game/data/PlayerPrefs.h"
#include "game/data/Resources.h"
#include "game/menus/HomeScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/director/View.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"

#include <ctime>

using stage::AudioEngine;
using stage::Director;

namespace {
stage::Size screenSize;

void writeFirstLaunchRecord() {
    stage::SettingsStore* store = stage::SettingsStore::getInstance();
    if (store->getBoolForKey(SETTINGSKEY::IS_ONE_TIME, false)) return;
    store->setBoolForKey(SETTINGSKEY::IS_ONE_TIME, true);
    const std::tm now = LocalClock::now();
    store->setIntegerForKey(SETTINGSKEY::FIRST_HOUR, now.tm_year);
    store->setIntegerForKey(SETTINGSKEY::FIRST_DATE, now.tm_yday);
    store->setIntegerForKey(SETTINGSKEY::FIRST_MAIL, 0);
    store->flush();
}

stage::Scene* createFirstScene() { return HomeScene::createScene(); }
} // namespace

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() { AudioEngine::end(); }

stage::GLContextAttrs GameApplication::initGLContextAttrs() {
    stage::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    return attrs;
}

stage::Size GameApplication::getScreenSize() { return screenSize; }

bool GameApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    stage::View* view = director->getView();
    if (!view) {
        view = stage::View::create("Lumaro");
        if (!view) {
            stage::logError("GameApplication: no rendering view was installed and none could be made");
            return false;
        }
        director->setView(view);
    }
    screenSize = view->getFrameSize();

    setAnimationInterval(1.0f / 60);
    view->setDesignResolutionSize(screenSize.width, screenSize.height, stage::ResolutionPolicy::NoBorder);

    for (const char* sound : {SOUND::GAME_MUSIC, SOUND::ASSEMBLE_PICKUP, SOUND::WHOOSH, SOUND::WATER_FLOW_LOOP_2,
                              SOUND::WATER_FLOW_LOOP, SOUND::BRUSH_LOOP})
        AudioEngine::preload(sound);

    PlayerPrefs::initialize();
    writeFirstLaunchRecord();

    if (stage::Scene* scene = createFirstScene())
        director->runWithScene(stage::TransitionFade::create(0.5f, scene, stage::Color3B::BLACK));
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::resumeAll();
}
