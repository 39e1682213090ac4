/*
 * Shows the pause button and runs the way out of a level. The button, Back and Space all lead to
 * openPause, which puts one popup at a time on the running scene. The popup's action callback
 * freezes this node's parent and all below it, records the level and fades to the level select.
 * Its dismiss callback clears popupOpen, so that pausing works again.
 */
#include "game/menus/InGameUI.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayerPrefs.h"
#include "game/data/Resources.h"
#include "game/data/SoundManager.h"
#include "game/menus/SelectLevelScene.h"
#include "game/ui/Popup.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"

using namespace stage;

namespace {
constexpr const char* PAUSE_BUTTON = "res/UI/Pause.png";
constexpr const char* PAUSE_BUTTON_PRESSED = "res/UI/PausePressed.png";
} // namespace

InGameUI* InGameUI::create() { return createWithInit<InGameUI>(); }

bool InGameUI::init() {
    if (!Node::init()) return false;
    MenuItemImage* button = MenuItemImage::create(PAUSE_BUTTON, PAUSE_BUTTON_PRESSED, [this](Ref*) { openPause(); });
    if (!button) return false;
    button->setScale(0.75f);
    if (Sprite* pressed = button->getSelectedImage()) {
        // Gives both pictures the same position, so the button does not shift when it is pressed.
        if (Sprite* normal = button->getNormalImage()) pressed->setPosition(normal->getPosition());
    }
    Menu* menu = Menu::create(button);
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu);
    // Back and Space pause, as the button does; the open popup hears them first.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](const EventKeyboard& e) {
        if (e.key != KeyCode::Back && e.key != KeyCode::Space) return false;
        // While the scene is being left the two keys still count as handled, but no longer open a
        // popup.
        if (!leaving) openPause();
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void InGameUI::openPause() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (popupOpen || !running) return;

    Label* label = Label::createWithTTF(" ", FONT::GAME_FONT, 40, Size::ZERO, TextHAlignment::LEFT,
                                        TextVAlignment::TOP);
    // Only the width is fixed, at 600; the height stays as the label reports it.
    if (label) label->setDimensions(600, label->getDimensions().height);
    SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f);

    // The callbacks hold a counted reference, so this node still exists when the popup calls them,
    // even if the scene has let go of it.
    RefPtr<Node> self(this);
    UICustom::Popup* popup = UICustom::Popup::create("PAUSE", "", label, [self] {
        // The scene stands still while it fades out, so no timer of it can open another scene.
        auto* ui = static_cast<InGameUI*>(self.get());
        ui->leaving = true;
        // Starting at the parent takes in this node's siblings too, not just the pause button.
        if (ui->getParent()) pauseTree(ui->getParent());
        goHome();
    });
    if (!popup) {
        logError("InGameUI: the pause popup could not be made");
        return;
    }
    running->addChild(popup);
    GameData::rescale(popup->container, 1.0f);
    // Set only once the popup is on the scene; after a failed attempt it is still false and the
    // player can try again.
    popupOpen = true;
    popup->setDismissCallback([self] { static_cast<InGameUI*>(self.get())->popupOpen = false; });
}

void InGameUI::recordLevelLeft() {
    int lvl = GameSharedData::getInstance()->lvl;
    log("GameSharedData::getInstance()->lvl  %d", lvl);
    // Keeps the count from shrinking when an earlier level is played again: with 5 completed,
    // leaving level 3 writes nothing, while leaving level 6 stores 6.
    if (lvl >= PlayerPrefs::getCompletedLevelsOnCurrentBuilding())
        PlayerPrefs::setCompletedLevelsOnCurrentBuilding(lvl);
}

void InGameUI::goHome() {
    // Recorded before the next scene is made, so anything that reads the count while that scene is
    // being built gets the new value.
    recordLevelLeft();
    if (Scene* next = SelectLevelScene::createScene())
        Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    else logError("InGameUI: level select could not be made; staying in the play scene");
}

void InGameUI::pauseTree(Node* root) {
    if (!root) return;
    root->pause();
    // Goes down through the children after their parent, so nodes at every depth are paused, not
    // only the direct children of the root.
    for (Node* child : root->getChildren()) pauseTree(child);
}
