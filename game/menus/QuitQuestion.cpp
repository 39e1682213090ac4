/*
 * Builds a popup with a random sum and three answer buttons, and adds it to the running scene.
 * Each button carries its own answer and the true sum, so a touch is judged without any state kept
 * outside the popup. A wrong answer dismisses the popup, while the right one saves the settings
 * and ends the director.
 */
#include "game/menus/QuitQuestion.h"

#include "game/data/GameData.h"
#include "game/data/Resources.h"
#include "game/data/SoundManager.h"
#include "game/ui/Popup.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

#include <cstdlib>
#include <string>

using namespace stage;

namespace {
constexpr const char* ANSWER_BUTTON = "res/Backgrounds/levelButtonTop.png";
constexpr int POPUP_Z = 1000;
} // namespace

UICustom::Popup* QuitQuestion::open() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    // The remainder is 0 to 5, so each number is 2 to 7 and the sum 4 to 14.
    const int a = 2 + static_cast<int>(lrand48() % 6), b = 2 + static_cast<int>(lrand48() % 6);
    const int sum = a + b;
    const std::string text = "Grown-ups: " + std::to_string(a) + " + " + std::to_string(b) + " = ?";
    UICustom::Popup* popup = UICustom::Popup::create("LEAVE?", text, nullptr, {});
    if (!popup) {
        logError("QuitQuestion: the question could not be made");
        return nullptr;
    }
    Menu* menu = Menu::create();
    const int first = static_cast<int>(lrand48() % 3); // where the right answer stands
    for (int i = 0; i < 3; ++i) {
        // The answers are three neighbouring numbers in rising order. With sum 9 and first 1 they
        // read 8, 9, 10; with first 0 they read 9, 10, 11. The lowest possible is 4 - 2 = 2.
        const int answer = sum + (i - first);
        // The answers live inside the popup, so a plain pointer to it stays good while they can be touched.
        MenuItemImage* item = MenuItemImage::create(ANSWER_BUTTON, ANSWER_BUTTON, [popup, answer, sum](Ref*) {
            if (answer != sum) {
                popup->dismiss(true);
                return;
            }
            SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f);
            // Flushed before the director is told to end, while the store is still in use.
            SettingsStore::getInstance()->flush();
            Director::getInstance()->end();
        });
        if (!item) continue;
        item->setName("answer" + std::to_string(answer));
        if (Label* n = Label::createWithTTF(std::to_string(answer), FONT::GAME_FONT, 60, Size::ZERO)) {
            n->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
            n->setTextColor(Color4B(172, 28, 45, 255));
            item->addChild(n);
        }
        menu->addChild(item);
    }
    menu->alignItemsHorizontallyWithPadding(40);
    menu->setPosition(0, -150);
    popup->container->addChild(menu, 4);
    running->addChild(popup, POPUP_Z);
    GameData::rescale(popup->container, 1.0f);
    return popup;
}
