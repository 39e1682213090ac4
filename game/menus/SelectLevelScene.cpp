/*
 * Builds the level map from a skeleton background whose bones give the places of buttons and pets.
 * init loads and scales the background, puts it in the scroll view, picks the tour or the player's
 * place, and then calls createButtons and createPets, which both need the background ready. The
 * completed count decides in both what is open and what is grey. A touched level passes through
 * chooseLevel, which guards against a second choice, to buttonCallback, which stores the level and
 * starts the play scene.
 */
#include "game/menus/SelectLevelScene.h"

#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayOptions.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Resources.h"
#include "game/data/SkeletonLoader.h"
#include "game/data/SoundManager.h"
#include "game/menus/SelectBuildingScene.h"
#include "game/platform/AdHelper.h"
#include "game/scene/GameScene.h"
#include "game/ui/BackKey.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/time/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ScrollView.h"
#include "spine/Bone.h"

#include <string>

using namespace stage;

namespace {
constexpr const char* BACKGROUND_PREFIX = "res/Backgrounds/LevelSelectBg";
constexpr const char* BUTTON_BASE = "res/Backgrounds/levelButtonBase.png";
constexpr const char* BUTTON_TOP = "res/Backgrounds/levelButtonTop.png";
constexpr const char* PETS_JSON = "res/Pets/Pets.json";
constexpr const char* PETS_ATLAS = "res/Pets/Pets.atlas";
constexpr const char* PET_SHADOW = "res/Pets/shadow.png";
constexpr int LEVELS = 15;
constexpr float MENU_FADE = 0.5f;
constexpr float HOME_SCALE = 0.85f;

SelectLevelScene::PlaySceneFactory& playSceneFactory() {
    // Created on the first call and empty until a factory is set. It is returned by reference so
    // that the setter can assign to it, and it outlasts any single scene.
    static SelectLevelScene::PlaySceneFactory factory;
    return factory;
}

int currentBuilding() { return PlayerPrefs::getCurrentBuilding(); }

// Already clamped to 0..15 (a damaged save can lock no level and open none past the last).
int completedLevels() { return PlayerPrefs::getCompletedLevelsOnCurrentBuilding(); }

// The bone's place in the background's space, when the background has it.
const spine::Bone* boneOf(Node* background, const std::string& name) {
    // The cast gives null for the plain node that stands in when the map did not load, so callers
    // must expect null and then leave their node unplaced.
    auto* skeleton = dynamic_cast<SkeletonAnimation*>(background);
    return skeleton ? skeleton->findBone(name) : nullptr;
}

} // namespace

Scene* SelectLevelScene::createScene() {
    Scene* scene = Scene::create();
    SelectLevelScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

SelectLevelScene* SelectLevelScene::create() { return createWithInit<SelectLevelScene>(); }

void SelectLevelScene::setPlaySceneFactory(PlaySceneFactory factory) { playSceneFactory() = std::move(factory); }

bool SelectLevelScene::init() {
    if (!Layer::init()) return false;
    GameData::rescale(this, 1.0f);
    const Size window = Director::getInstance()->getWinSize();
    GameData* data = GameData::getInstance();

    GameSharedData::getInstance()->sceneType = AdHelper::showHosp() ? 0 : 1;

    const std::string map = BACKGROUND_PREFIX + std::to_string(currentBuilding());
    background = SkeletonLoader::load(map + ".json", map + ".atlas", 1.0f);
    if (!background) background = Node::create(); // logged by the loader; the buttons still work
    // Bones get their world positions from this call. createButtons and createPets read worldX and
    // worldY later in init, so it has to come before them.
    if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(background)) skeleton->updateWorldTransform();
    background->setAnchorPoint(Vec2(0, 0));
    const bool calm = PlayOptions::calmMode();
    // Calm: the map's drifting clouds stand still.
    if (!calm) SkeletonLoader::setAnimation(background, 5, "CloudAnimation", true);

    // Measured before scaling, because the new scale is worked out from it. The layer's own scale
    // is divided out too: with a window 900 high, a map 1500 high and a layer scale of 0.5, the
    // map gets 900 / (1500 * 0.5) = 1.2, and 1500 * 1.2 * 0.5 is 900 again.
    const Rect unscaled = background->getBoundingBox();
    log("contentsize x: %f y:%f", unscaled.size.width, unscaled.size.height);
    // A map with nothing visible has no height to fit; it keeps its own size.
    if (unscaled.size.height > 0) background->setScale(window.height / (unscaled.size.height * getScaleY()));

    scrollView = ScrollView::create();
    addChild(scrollView);
    scrollView->setScale(1.0f);
    scrollView->setContentSize(Size(window.width / getScaleX(), 2 * data->designSize.height));
    // The bounding box is read again here because it now includes the scale just set. The unscaled
    // width would give a scroll range that doesn't match the map as drawn.
    scrollView->setInnerContainerSize(Size(background->getBoundingBox().size.width, data->designSize.height));
    scrollView->setDirection(ScrollView::Direction::HORIZONTAL);
    scrollView->setPosition(Vec2::ZERO);
    scrollView->setAnchorPoint(Vec2::ZERO);
    scrollView->setClippingEnabled(false);
    scrollView->addChild(background);
    scrollView->addEventListener([this](Ref*, ScrollView::EventType type) {
        // The player took over: the tour ends here.
        if (type == ScrollView::EventType::SCROLLING_BEGAN) stopAllActions();
    });

    // Calm: no tour across the map, it opens where the player is.
    if (data->levelSelectFirstVisit && !calm) {
        ScrollView* view = scrollView;
        // The scroll to the far end starts after 1.5 s and the way back 5.5 s after that, half a
        // second more than the 5.0 given to the first scroll. The steps are actions of this layer,
        // so the stopAllActions in the scroll listener drops those that have not run yet.
        runAction(Sequence::create({
            DelayTime::create(1.0f),
            DelayTime::create(0.5f),
            CallFunc::create([view] { view->scrollToPercentHorizontal(100, 5.0f, false); }),
            DelayTime::create(5.5f),
            CallFunc::create([view] { view->scrollToPercentHorizontal(0, 5.0f, false); }),
            DelayTime::create(3.25f),
        }));
    } else {
        // The cast keeps this from being an integer division, which would give 0 for any count
        // below 15. The limits below snap the ends: 1 level gives 6.7 and becomes 0, 14 levels
        // give 93.3 and become 100, while 7 levels stay at 46.7.
        float percent = completedLevels() / static_cast<float>(LEVELS) * 100;
        log("buttonX %f", percent);
        if (percent > 92) percent = 100;
        if (percent < 8) percent = 0;
        scrollView->scrollToPercentHorizontal(percent, 0, false);
    }
    // Cleared on a calm visit as well, so switching calm mode off afterwards does not by itself
    // bring the tour back.
    data->levelSelectFirstVisit = false;

    createButtons();
    createPets();
    return true;
}

void SelectLevelScene::createButtons() {
    const int completed = completedLevels();
    // Makes one touchable part of a level button. The level number is kept as the node's tag,
    // which the listener reads back when the touch ends, so the base and the top of one level both
    // start the same level.
    auto levelButton = [this](const char* picture, int level) -> Button* {
        Button* button = Button::create(picture, "", "");
        if (!button) return nullptr;
        background->addChild(button, 0, level);
        button->setScale(1.5f);
        button->addTouchEventListener([this, button](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) chooseLevel(button->getTag());
        });
        return button;
    };

    for (int n = 1; n <= LEVELS; ++n) {
        // One level past the completed count is open: with 4 completed, 1 to 5 can be played and 6
        // to 15 are locked. With 0 completed only level 1 is open, and with 15 none is locked.
        const bool locked = n > completed + 1;
        const spine::Bone* bone = boneOf(background, "button" + std::to_string(n));

        if (Button* base = levelButton(BUTTON_BASE, n)) {
            if (bone) base->setPosition(bone->worldX, bone->worldY);
            if (locked) base->setEnabled(false);
        }

        Button* top = levelButton(BUTTON_TOP, n);
        if (!top) continue;
        if (bone) {
            top->setPosition(bone->worldX, bone->worldY + 135);
            if (!PlayOptions::calmMode())
                top->runAction(RepeatForever::create(Sequence::create({
                    // The two moves are relative and cancel out, so the top returns to its place
                    // every 2 s and doesn't drift however long the scene stays open.
                    EaseSineInOut::create(MoveBy::create(1.0f, Vec2(0, 45))),
                    EaseSineInOut::create(MoveBy::create(1.0f, Vec2(0, -45))),
                })));
        }
        Label* number = Label::createWithTTF(std::to_string(n), FONT::GAME_FONT, 60, Size::ZERO, TextHAlignment::LEFT,
                                             TextVAlignment::TOP);
        if (number) {
            top->addChild(number);
            number->setPosition(top->getContentSize().width / 2, top->getContentSize().height / 2);
            number->setTextColor(Color4B(172, 28, 45, 255));
        }
        if (locked) {
            // No disabled picture: the engine draws it grey.
            top->setEnabled(false);
            // Ends the bobbing started above, so a locked top stands still.
            top->stopAllActions();
            if (number) number->setTextColor(Color4B(50, 50, 50, 255));
        }
    }

    MenuItemImage* home = MenuItemImage::create(IMAGEPATH::CANCEL_BUTTON, IMAGEPATH::CANCEL_BUTTON_PRESSED,
                                                [this](Ref*) { goBack(); });
    // A little smaller and tucked into the corner: the first level's button stands close to the
    // map's left edge and must stay clear of it.
    home->setScale(HOME_SCALE);
    Menu* menu = Menu::create(home);
    addChild(menu, 2);
    const Size window = Director::getInstance()->getWinSize();
    // The height is turned into layer units first, which keeps the button 110 units below the top
    // edge at any layer scale.
    menu->setPosition(95, window.height / getScaleY() - 110);
    common::onBackKey(this, [this] { goBack(); });
}

void SelectLevelScene::createPets() {
    SkeletonDataCache* cache = SkeletonDataCache::getInstance();
    cache->getAtlas(PETS_ATLAS);
    // One read for all fifteen pets; each node holds a share of it.
    SkeletonDataCache::EntryPtr pets = cache->getSkeletonData(PETS_JSON, PETS_ATLAS, 1.0f);
    if (!pets) return; // logged by the cache

    const int building = currentBuilding();
    const int completed = completedLevels();
    for (int i = 1; i <= LEVELS; ++i) {
        SkeletonAnimation* pet = SkeletonAnimation::createWithData(pets);
        if (!pet) continue;
        background->addChild(pet);
        pet->setAnimation(0, "Happy", true);
        pet->setScale(0.5f);

        Sprite* shadow = Sprite::create(PET_SHADOW);
        pet->addChild(shadow, -1);
        shadow->setOpacity(100);
        // Multiplied by the pet's own 0.5, since the shadow is its child: 0.65 of the picture's
        // size on the map.
        shadow->setScale(1.3f);
        shadow->setPositionY(20);

        const ValueMap level = GameData::getInstance()->getLevelFromBuilding(building, i);
        const auto skin = level.find("Pet");
        // A level without a "Pet" entry leaves the skin as it was created.
        if (skin != level.end()) pet->setSkin(skin->second.asString());
        if (const spine::Bone* bone = boneOf(background, "Pet" + std::to_string(i)))
            pet->setPosition(bone->worldX, bone->worldY);
        // The same limit as for the buttons, so a pet is grey exactly when its level is locked.
        // Change both together.
        if (i > completed + 1) pet->setGreyscale(true);
    }
}

void SelectLevelScene::chooseLevel(int level) {
    // The guard sits here because buttonCallback is static and has no scene whose flag it could
    // check.
    if (leaving_) return;
    leaving_ = true;
    buttonCallback(level);
    // Still here a frame later means the play scene could not be built: take touches again.
    scheduleOnce([this](float) { leaving_ = false; }, 0, "leaving");
}

void SelectLevelScene::buttonCallback(int level) {
    GameSharedData* shared = GameSharedData::getInstance();
    // Logs the level from before this choice, as the new one is stored on the next line.
    log("GameSharedData::getInstance()->lvl  %d", shared->lvl);
    // Stored before the play scene is made, so the chosen level can already be read while that
    // scene is being built.
    shared->lvl = level;
    // An empty factory tests as false and falls back to the real play scene; calling it empty
    // would throw.
    Scene* next = playSceneFactory() ? playSceneFactory()() : GameScene::createScene();
    if (next) Director::getInstance()->replaceScene(TransitionFade::create(MENU_FADE, next, Color3B::BLACK));
    SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f);
    // Building 2 and level 7 give "Level_2_7". The formatted string is a temporary that lives
    // until the call returns.
    AdHelper::logEvent(format("Level_%d_%d", currentBuilding(), level).c_str());
}

void SelectLevelScene::goBack() {
    // Shares its flag with chooseLevel, so back does nothing once a level has been chosen, and the
    // other way round.
    if (leaving_) return;
    leaving_ = true;
    if (Scene* next = SelectBuildingScene::createScene())
        Director::getInstance()->replaceScene(TransitionFade::create(MENU_FADE, next, Color3B::BLACK));
    SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f);
}
