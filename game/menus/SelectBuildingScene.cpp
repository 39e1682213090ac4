/*
 * Lays out a background, two building buttons and a home button, all placed in the layer's own
 * scaled units. A touch on a building goes through chooseBuilding, which stores the number before
 * it makes the level map, while the home button and the back key share goHome. Both ways out check
 * and set the same flag, so the first one taken wins and later touches do nothing. The new scene
 * comes in through a black fade.
 */
#include "game/menus/SelectBuildingScene.h"
#include "game/data/PlayerPrefs.h"

#include "game/data/GameData.h"
#include "game/data/Resources.h"
#include "game/data/SoundManager.h"
#include "game/menus/HomeScene.h"
#include "game/menus/SelectLevelScene.h"
#include "game/ui/BackKey.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace stage;

namespace {
constexpr const char* BACKGROUND = "res/SelectBuilding/bg.png";
constexpr const char* BUILDING_1 = "res/SelectBuilding/b1.png";
constexpr const char* BUILDING_2 = "res/SelectBuilding/b2.png";
constexpr float MENU_FADE = 0.5f;
} // namespace

Scene* SelectBuildingScene::createScene() {
    Scene* scene = Scene::create();
    SelectBuildingScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

SelectBuildingScene* SelectBuildingScene::create() { return createWithInit<SelectBuildingScene>(); }

bool SelectBuildingScene::init() {
    if (!Layer::init()) return false;
    GameData::rescale(this, 1.0f);
    const Size window = Director::getInstance()->getWinSize();
    // Window sizes are divided by the layer's scale to get layer units, so this must follow the
    // rescale above. With a window 1000 wide and a scale of 0.5 the centre is x = 1000, which is
    // drawn 500 from the layer's origin.
    const Vec2 centre(window.width / (2 * getScaleX()), window.height / (2 * getScaleY()));

    Sprite* background = Sprite::create(BACKGROUND);
    GameData::cover(background, this, 1.4f);
    addChild(background, -1);

    if (Button* b1 = createButton(BUILDING_1, BUILDING_1, 1, Vec2(centre.x - 500, centre.y))) addChild(b1);
    if (Button* b2 = createButton(BUILDING_2, BUILDING_2, 2, Vec2(centre.x + 500, centre.y))) addChild(b2);

    MenuItemImage* home = MenuItemImage::create(IMAGEPATH::CANCEL_BUTTON, IMAGEPATH::CANCEL_BUTTON_PRESSED,
                                                [this](Ref*) { goHome(); });
    Menu* menu = Menu::create(home);
    addChild(menu, 2);
    menu->setPosition(125, window.height / getScaleY() - 150);
    common::onBackKey(this, [this] { goHome(); });
    return true;
}

Button* SelectBuildingScene::createButton(const std::string& normalPicture, const std::string& pressedPicture,
                                          int number, const Vec2& position) {
    Button* button = Button::create(normalPicture, pressedPicture, "");
    if (!button) return nullptr;
    button->setPosition(position);
    button->setScale(1.0f);
    button->addTouchEventListener([this, number](Ref*, Widget::TouchEventType type) {
        // Acts on the end of the touch only, so the other touch events choose nothing. The number
        // is captured by value because the listener outlives this call.
        if (type == Widget::TouchEventType::ENDED) chooseBuilding(number);
    });
    return button;
}

void SelectBuildingScene::chooseBuilding(int number) {
    if (leaving_) return;
    // Set before anything is stored, so a touch on the other building during the fade can't change
    // the saved number under the scene already made.
    leaving_ = true;
    PlayerPrefs::setCurrentBuilding(number);
    // Made after the key is written, so it shows the chosen building.
    if (Scene* next = SelectLevelScene::createScene())
        Director::getInstance()->replaceScene(TransitionFade::create(MENU_FADE, next, Color3B::BLACK));
    SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f);
}

void SelectBuildingScene::goHome() {
    if (leaving_) return;
    leaving_ = true;
    if (Scene* next = HomeScene::createScene())
        Director::getInstance()->replaceScene(TransitionFade::create(MENU_FADE, next, Color3B::BLACK));
    SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f);
}
