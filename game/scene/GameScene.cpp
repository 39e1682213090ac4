/*
 * Builds one kind of a level's play scene, counts its tools' completion events and hands over to
 * the next scene. `init` lays out the layer and the pet, prepares help pointers and listeners,
 * then lets `SetupScene` fill the panel whose item count decides when the kind is done. Events
 * reach `onPropCompleted` or go straight to `sceneComplete`, which moves the shared `sceneType`
 * on, celebrates and schedules `levelEnd`. Scenes pass nothing to each other directly: level, kind
 * and help pointers live in `GameSharedData`, so these must be right before the next scene is
 * created.
 */
#include "game/scene/GameScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/LoadFailures.h"
#include "engine/services/SettingsStore.h"
#include "engine/time/CallFunc.h"
#include "engine/time/DelayTime.h"
#include "engine/time/Sequence.h"
#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayOptions.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Resources.h"
#include "game/data/SoundManager.h"
#include "game/menus/InGameUI.h"
#include "game/menus/SelectLevelScene.h"
#include "game/props/ActionProp.h"
#include "game/scene/Panel.h"
#include "game/scene/PointerTutorial.h"
#include "spine/Event.h"
#include "spine/EventData.h"

#include <cstdio>
#include <cstring>

using namespace stage;

namespace {
constexpr const char* PET_JSON = "res/Pets/Pets.json";
constexpr const char* PET_ATLAS = "res/Pets/Pets.atlas";
constexpr const char* PET_SHADOW = "res/Pets/shadow.png";
constexpr const char* FOOD_POPUP = "res/Backgrounds/FoodPopUp.png";
constexpr const char* FULL_SCREEN_SPARKLE = "res/particles/FullScreenSparkle.plist";
constexpr const char* EVENT_END = "EVENT_END";
constexpr const char* EVENT_COMPLETE = "__cc_Action_Event_Finished";
constexpr float PET_SCALE = 1.425f;
constexpr float PET_Y = 180;
constexpr float TRANSITION_TIME = 1.0f;

/// A pet event's sound path, formatted into 132 bytes as the content expects. False for a name
/// that would not fit: such a name is never cut down to some other sound's name.
bool petEventSoundPath(const char* eventName, char (&path)[132]) {
    // `snprintf` returns the length it wanted to write, without the terminator, so 132 or more
    // means the path was cut. The fixed parts take 15 characters, which leaves room for names of
    // up to 116.
    int n = std::snprintf(path, sizeof path, "res/Sounds/%s.mp3", eventName);
    return n >= 0 && static_cast<std::size_t>(n) < sizeof path;
}

void removeHelpPointers() {
    auto& pointers = GameSharedData::getInstance()->helpPointers;
    // The list is shared between scenes, so these pointers may belong to an earlier layer. Each is
    // detached from its parent before the list forgets it.
    for (PointerTutorial* pointer : pointers) pointer->removeFromParentAndCleanup(true);
    pointers.clear();
}

int currentBuilding() { return PlayerPrefs::getCurrentBuilding(); }

std::string levelString(const char* key) {
    ValueMap level = GameData::getInstance()->getLevelFromBuilding(currentBuilding(),
                                                                   GameSharedData::getInstance()->lvl);
    // A missing key and an empty value look the same to callers: both give an empty string.
    auto it = level.find(key);
    return it == level.end() ? std::string() : it->second.asString();
}
} // namespace

Scene* GameScene::createScene() {
    Scene* scene = Scene::create();
    GameScene* layer = create();
    if (!scene || !layer) {
        logError("GameScene: the play scene of kind %d could not be made", GameSharedData::getInstance()->sceneType);
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

GameScene* GameScene::create() { return createWithInit<GameScene>(); }

GameScene::~GameScene() = default;

void GameScene::update(float) {}

bool GameScene::init() {
    if (!Layer::init()) return false;
    // Must run before the scale is read. Window sizes below are divided by `sx` and `sy` to get
    // layer units: a window 960 wide at scale 0.5 puts the pet at x = 960 / (2 · 0.5) = 960.
    GameData::rescale(this);
    const Size winSize = Director::getInstance()->getWinSize();
    const float sx = getScaleX();
    const float sy = getScaleY();

    pauseButton = InGameUI::create();
    // The scene can do without a pause button, but not without the panel or pet node, whose
    // absence fails `init`. Order 1000 keeps the button above the help pointers (20) and the
    // sparkle (100).
    if (pauseButton) {
        addChild(pauseButton, 1000);
        pauseButton->setPosition(125, winSize.height / sy - 125);
    }

    panel = Panel::create();
    if (!panel) return false;
    addChild(panel, 0);
    panel->setPosition(winSize.width / sx - 220, winSize.height / (2 * sy));

    pet = SkeletonAnimation::createWithJsonFile(PET_JSON, PET_ATLAS, 1.0f);
    if (!pet) return false;
    // A node can exist without its skeleton data. Setup goes on with the empty pet, and the entry
    // in `missingContent` lets the check after `SetupScene` turn back.
    if (!pet->isLoaded()) {
        logError("GameScene: the pet skeleton %s / %s did not load; the pet stays empty", PET_JSON, PET_ATLAS);
        missingContent.push_back(std::string(PET_JSON) + " / " + PET_ATLAS);
    }
    addChild(pet, 0);
    pet->setScale(PET_SCALE);

    const std::string skin = levelString("Pet");
    if (skin.empty()) {
        const int lvl = GameSharedData::getInstance()->lvl;
        if (LoadFailures::remember(format("catalogue:%d/%d/Pet", currentBuilding(), lvl)))
            logError("GameScene: level %d of building %d has no \"Pet\"", lvl, currentBuilding());
    } else pet->setSkin(skin);
    pet->setPosition(winSize.width / (2 * sx), PET_Y);

    // A mix applies in one direction only, so each pair is set both ways to blend over 0.2 s into
    // and out of "Happy".
    for (const char* other : {"Eating", "HappyJump", "dance3"}) {
        pet->setMix("Happy", other, 0.2f);
        pet->setMix(other, "Happy", 0.2f);
    }
    installPetSoundListener();

    // Ends the one-shot opening pose of track 1; the attachments it keyed stay.
    SkeletonAnimation* petNode = pet;
    // The action runs on the pet itself, so the captured pointer is not used after the pet has
    // gone.
    pet->runAction(
        Sequence::create({DelayTime::create(0.3f), CallFunc::create([petNode] { petNode->clearTrack(1); })}));

    // As a child the shadow follows the pet and takes on its scale: 1.3 · 1.425 gives about 1.85
    // in layer units. Order -1 draws it behind the pet.
    if (Sprite* shadow = Sprite::create(PET_SHADOW)) {
        pet->addChild(shadow, -1);
        shadow->setOpacity(100);
        shadow->setScale(1.3f);
        shadow->setPositionY(20);
    }

    log("GameSharedData::getInstance()->lvl  %d", GameSharedData::getInstance()->lvl);
    // Pointers and listeners come before `SetupScene`, so whatever is built there finds the fresh
    // pointers in the shared list.
    initHelp();
    initListener();
    const int32_t kind = GameSharedData::getInstance()->sceneType;
    SetupScene(static_cast<SCENE_TYPE>(kind));
    // Set again so that this handler is in place even if the kind's setup put another one on the
    // pet.
    installPetSoundListener();

    // Without its pet, or without a single tool because they did not load, the scene cannot be played:
    // it must not count as played either.
    const bool inRange = kind >= SCENE_HOSPITAL && kind <= SCENE_TOILET;
    // Missing content alone does not stop play: with the pet loaded and three tools in the panel,
    // a fourth that failed is only listed. An empty panel with nothing missing falls through to
    // the next check.
    if (inRange && !missingContent.empty() && (!pet->isLoaded() || panel->items.empty())) {
        std::string missing;
        for (const std::string& m : missingContent) missing += (missing.empty() ? "" : ", ") + m;
        logError("GameScene: level %d of building %d cannot be played (scene kind %d): %s did not load; back to the "
                 "level map, the level is not counted",
                 GameSharedData::getInstance()->lvl, currentBuilding(), kind, missing.c_str());
        // The wait matches the length of the fade used between scenes, so that fade can finish
        // before another replacement starts. `init` still returns true because the layer must live
        // to run this; `sceneType` and the completed level count stay as they are.
        runAction(Sequence::create({DelayTime::create(TRANSITION_TIME), CallFunc::create([] {
                                        removeHelpPointers();
                                        if (Scene* map = SelectLevelScene::createScene())
                                            Director::getInstance()->replaceScene(
                                                TransitionFade::create(TRANSITION_TIME, map));
                                    })}));
        return true;
    }
    // Without a single tool nothing would ever report completion and the level could not go on.
    if (inRange && panel->items.empty()) {
        logWarning("GameScene: level %d of building %d has no tools in scene kind %d; the scene ends at once",
                   GameSharedData::getInstance()->lvl, currentBuilding(), kind);
        // Takes the same ending as a played kind, so `sceneType` advances and a toilet is still
        // recorded by `levelEnd`.
        sceneComplete();
    }
    return true;
}

void GameScene::installPetSoundListener() {
    // The handler captures nothing, so it does not depend on the layer's lifetime.
    pet->setEventListener([](spine::TrackEntry*, const spine::Event* event) {
        if (!event) return;
        const std::string& name = event->data().name;
        char path[132];
        if (!petEventSoundPath(name.c_str(), path)) {
            logWarning("GameScene: pet event name of %zu characters is too long for a sound path; not played",
                       name.size());
            return;
        }
        SoundManager::getInstance()->playSound(path, false, 0.5f);
    });
}

void GameScene::initHelp() {
    auto& pointers = GameSharedData::getInstance()->helpPointers;
    log("help point array size %zd", static_cast<ssize_t>(pointers.size()));
    removeHelpPointers();
    for (int i = 0; i < HELP_POINTER_COUNT; ++i) {
        PointerTutorial* pointer = PointerTutorial::create();
        if (!pointer) {
            // A failed pointer leaves no gap: if the fifth fails, the sixth takes index 4 and the
            // list ends up with 10. Code that indexes the list must go by its size, not by
            // `HELP_POINTER_COUNT`.
            logError("GameScene: help pointer %d could not be made", i + 1);
            continue;
        }
        addChild(pointer, 20);
        pointer->startDelay = 0;
        pointer->mode = 2;
        pointer->setScale(0.5f);
        // Out of sight until a tool starts it; a fresh pointer would otherwise show at the layer's corner.
        pointer->setVisible(false);
        pointers.pushBack(pointer);
    }
}

void GameScene::initListener() {
    EventDispatcher* events = getEventDispatcher();
    // The first event counts one tool, the second ends the scene whatever the count. Both lambdas
    // hold a bare `this`, so they must not be called after the layer is gone.
    events->addCustomEventListener(
        EVENT_COMPLETE, [this](EventCustom&) { onPropCompleted(); }, this);
    events->addCustomEventListener(
        EVENT_END, [this](EventCustom&) { sceneComplete(); }, this);
}

void GameScene::onPropCompleted() {
    if (completing_) return; // the scene is over; a toy finishing during the celebration changes nothing
    completedProps += 1;
    // Events are counted without asking which tool sent them. With three kitchen items, the first
    // and second events each ask for food again and the third ends the scene.
    if (completedProps >= static_cast<int32_t>(panel->items.size())) {
        sceneComplete();
    } else if (GameSharedData::getInstance()->sceneType == SCENE_KITCHEN) {
        petAskForFood();
    }
}

void GameScene::petAskForFood() {
    // Created on the first request and reused; being the pet's child, it is placed in the pet's
    // space.
    if (!foodPopUp) {
        foodPopUp = Sprite::create(FOOD_POPUP);
        if (!foodPopUp) return;
        pet->addChild(foodPopUp);
    }
    // Drops the previous wish, so the bubble shows one food at a time.
    foodPopUp->removeAllChildrenWithCleanup(true);
    foodPopUp->setPosition(100, 350);
    foodPopUp->setAnchorPoint(Vec2(0, 0));

    const std::string food = panel->findUnEatenFood();
    if (!food.empty()) {
        // The same string is the request and the base path of the wish's files. It is stored
        // first, so the request stands even if no wish node can be made.
        GameSharedData::getInstance()->requestedFood = food;
        if (SkeletonAnimation* wish = SkeletonAnimation::createWithJsonFile(food + ".json", food + ".atlas", 1.0f)) {
            wish->setPosition(120, 120);
            wish->setScale(0.65f);
            foodPopUp->addChild(wish);
        }
        return;
    }
    foodPopUp->setVisible(false);
    // Nothing is left to eat. The animation plays once on track 15, leaving the one on track 0
    // running, and tools without a name keep their state.
    pet->setAnimation(15, "MouthClean", false);
    for (ActionProp* tool : panel->items) {
        if (!tool->getName().empty()) tool->Enable();
    }
}

void GameScene::sceneComplete() {
    // A second end (a late star or tool event in the celebration) would skip a kind and replace the
    // scene twice.
    if (completing_) return;
    // Set before the work below, so an event raised by it cannot start a second ending. It is not
    // reset, since the next kind gets a new `GameScene`.
    completing_ = true;

    auto* shared = GameSharedData::getInstance();
    // Kept because the switch overwrites `sceneType`: after the toilet it already reads hospital,
    // and `levelEnd` could no longer tell that the level is over.
    const int32_t finished = shared->sceneType;
    switch (finished) {
    case SCENE_HOSPITAL:
        pet->setAnimation(0, "dance3", true);
        shared->sceneType = SCENE_KITCHEN;
        break;
    case SCENE_KITCHEN:
        pet->setAnimation(0, "dance", true);
        shared->sceneType = SCENE_PLAYGROUND;
        break;
    case SCENE_PLAYGROUND:
        pet->setAnimation(0, "dance3", true);
        shared->sceneType = SCENE_TOILET;
        break;
    case SCENE_TOILET:
        pet->setAnimation(0, "dance", true);
        shared->sceneType = SCENE_HOSPITAL;
        break;
    default:
        break;
    }

    SoundManager* sound = SoundManager::getInstance();
    sound->playSound(std::string(SOUND::ANIMAL_SOUNDS_DIR) + levelString("HappySound"), false, 0.75f);
    sound->playSound(SOUND::YOU_WIN, false, 0.75f);

    // Calm mode has no full-screen effects; the pet still dances and the sounds still play.
    ParticleSystem* sparkle = PlayOptions::calmMode() ? nullptr : ParticleSystem::create(FULL_SCREEN_SPARKLE);
    // Null in calm mode and also when the effect cannot be made; the ending does not depend on it.
    if (sparkle) {
        addChild(sparkle, 100);
        sparkle->start();
        sparkle->setPosition(960, 540);
        sparkle->setScale(2.0f);
    }
    panel->complete();

    // The action belongs to the layer, so if the scene is left during the celebration `levelEnd`
    // does not run. `sceneType` has moved on by then, but a finished toilet is not yet recorded.
    runAction(Sequence::create(
        {DelayTime::create(CELEBRATION_TIME), CallFunc::create([this, finished] { levelEnd(finished); })}));
}

void GameScene::levelEnd(int32_t finishedKind) {
    // Must precede `createScene`, whose `initHelp` fills the same shared list; clearing afterwards
    // would remove the new scene's pointers.
    removeHelpPointers();
    Director* director = Director::getInstance();
    if (finishedKind != SCENE_TOILET) {
        // Creating the scene runs `init` at once, which reads the kind `sceneComplete` has already
        // set.
        if (Scene* next = createScene()) director->replaceScene(TransitionFade::create(TRANSITION_TIME, next));
        return;
    }
    const int32_t lvl = GameSharedData::getInstance()->lvl;
    // The record only rises: replaying level 3 with 5 completed leaves 5, while finishing it with
    // 2 completed stores 3. It is written before the map is created, so the map can already show
    // it.
    if (PlayerPrefs::getCompletedLevelsOnCurrentBuilding() < lvl) PlayerPrefs::setCompletedLevelsOnCurrentBuilding(lvl);
    if (Scene* next = SelectLevelScene::createScene())
        director->replaceScene(TransitionFade::create(TRANSITION_TIME, next));
}
