/*
 * Carries the game from launch to exit: sets up the view and the first menu, then answers the
 * host's resize, background and termination calls. Launch stores the frame size and also makes it
 * the design resolution, so scenes are laid out in frame pixels. A resize updates that shared size
 * first, then rebuilds a running menu or scales another running scene to fit. The keyboard
 * highlight lives in a file-level pointer shared by the listener installed at launch and the
 * destructor that clears it.
 */
#include "game/app/GameApplication.h"
#include "game/data/LocalClock.h"
#include "game/data/SettingsKeys.h"

#include "game/data/PlayerPrefs.h"
#include "game/data/Resources.h"
#include "game/menus/HomeScene.h"
#include "game/menus/InGameUI.h"
#include "game/menus/SelectBuildingScene.h"
#include "game/menus/SelectLevelScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/director/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"
#include "engine/time/Scheduler.h"
#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <ctime>
#include <memory>

using stage::AudioEngine;
using stage::Director;

namespace {
// Written at launch and again on each resize that finds a view; getScreenSize hands it out without
// asking the view.
stage::Size screenSize;
std::unique_ptr<stage::KeyboardFocus> keyboardFocus;

// Arrows and Tab move a highlight between the buttons, Enter and Space press the highlighted one; the
// scenes' own keys (Back, Space to pause) are heard first.
void installKeyboardFocus() {
    keyboardFocus = std::make_unique<stage::KeyboardFocus>([]() -> stage::Node* {
        stage::Sprite* ring = stage::Sprite::create(IMAGEPATH::FOCUS_RING);
        if (ring) {
            ring->setColor(stage::Color3B{255, 230, 60});
            ring->setOpacity(110);
        }
        return ring;
    });
    auto* keys = stage::EventListenerKeyboard::create();
    // Tests the pointer on each key because the destructor empties it without removing this
    // listener.
    keys->onKeyPressed = [](const stage::EventKeyboard& e) { return keyboardFocus && keyboardFocus->handle(e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
}

void writeFirstLaunchRecord() {
    stage::SettingsStore* store = stage::SettingsStore::getInstance();
    // The flag is checked before anything is written, so later launches keep the date first
    // recorded.
    if (store->getBoolForKey(SETTINGSKEY::IS_ONE_TIME, false)) return;
    store->setBoolForKey(SETTINGSKEY::IS_ONE_TIME, true);
    const std::tm now = LocalClock::now();
    // tm_year counts from 1900 and tm_yday from 0, so 1 February 2024 is stored as 124 and 31.
    store->setIntegerForKey(SETTINGSKEY::FIRST_HOUR, now.tm_year);
    store->setIntegerForKey(SETTINGSKEY::FIRST_DATE, now.tm_yday);
    store->setIntegerForKey(SETTINGSKEY::FIRST_MAIL, 0);
    store->flush();
}

stage::Scene* createFirstScene() { return HomeScene::createScene(); }

// The same menu again, laid out for the current window; null for anything else.
stage::Scene* rebuiltMenu(stage::Scene* running) {
    // Looks at direct children, since the menu is a child of the running scene and not the scene
    // itself.
    for (stage::Node* child : running->getChildren()) {
        if (dynamic_cast<HomeScene*>(child)) return HomeScene::createScene();
        if (dynamic_cast<SelectBuildingScene*>(child)) return SelectBuildingScene::createScene();
        if (dynamic_cast<SelectLevelScene*>(child)) return SelectLevelScene::createScene();
    }
    return nullptr;
}

// Searches depth first through all descendants, because the play interface may sit at any depth.
// The node passed in is not tested itself.
bool holdsPlay(const stage::Node* node) {
    for (const stage::Node* child : node->getChildren())
        if (dynamic_cast<const InGameUI*>(child) || holdsPlay(child)) return true;
    return false;
}
} // namespace

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() {
    // The waiting callback captures this object, so it has to be gone before the object is.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); // a layout waiting for a fade
    keyboardFocus.reset();
    AudioEngine::end();
}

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
    // A view the host has already installed is used as it is.
    if (!view) {
        view = stage::View::create("Lumaro");
        if (!view) {
            stage::logError("GameApplication: no rendering view was installed and none could be made");
            return false;
        }
        director->setView(view);
    }
    // Stored before the first scene is created, so that scene can already read the size.
    screenSize = view->getFrameSize();

    setAnimationInterval(1.0f / 60);
    view->setDesignResolutionSize(screenSize.width, screenSize.height, stage::ResolutionPolicy::NoBorder);

    for (const char* sound : {SOUND::GAME_MUSIC, SOUND::ASSEMBLE_PICKUP, SOUND::WHOOSH, SOUND::WATER_FLOW_LOOP_2,
                              SOUND::WATER_FLOW_LOOP, SOUND::BRUSH_LOOP})
        AudioEngine::preload(sound);

    PlayerPrefs::initialize();
    writeFirstLaunchRecord();
    installKeyboardFocus();

    // A first scene that could not be made is skipped, and launch still reports success.
    if (stage::Scene* scene = createFirstScene())
        director->runWithScene(stage::TransitionFade::create(0.5f, scene, stage::Color3B::BLACK));
    return true;
}

void GameApplication::applicationDidResize(stage::Size frame) {
    stage::View* view = Director::getInstance()->getView();
    if (!view) return;
    screenSize = frame;
    view->setDesignResolutionSize(frame.width, frame.height, stage::ResolutionPolicy::NoBorder);
    stage::Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    // The callback calls this method again with the same frame, so if the fade is still running it
    // schedules another try.
    if (Director::getInstance()->isInTransition()) {
        // The incoming scene was laid out for the old frame: try again once the fade is over.
        Director::getInstance()->getScheduler()->schedule([this, frame](float) { applicationDidResize(frame); }, this,
                                                          0, 0, 0.25f, false, "relayout");
        return;
    }
    if (stage::Scene* menu = rebuiltMenu(running)) {
        Director::getInstance()->replaceScene(menu);
        return;
    }
    const stage::Size laidOut = running->getContentSize();
    // These sizes are divisors below; a scene without an area is left as it is.
    if (laidOut.width <= 0 || laidOut.height <= 0) return;
    // The smaller factor keeps the whole scene visible, and the rest is split evenly. A 1600 × 900
    // scene in an 800 × 600 frame gets min(0.5, 0.667) = 0.5, becomes 800 × 450 and stands at (0,
    // 75).
    const float s = std::min(frame.width / laidOut.width, frame.height / laidOut.height);
    running->setScale(s);
    running->setPosition((frame.width - laidOut.width * s) / 2, (frame.height - laidOut.height * s) / 2);
}

void GameApplication::applicationWillTerminate() {
    // The level is recorded before the flush below, so settings it changes are written out too.
    if (stage::Scene* running = Director::getInstance()->getRunningScene(); running && holdsPlay(running))
        InGameUI::recordLevelLeft();
    stage::SettingsStore::getInstance()->flush();
}

void GameApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::resumeAll();
}
