#include "game/menus/Settings.h"
#include "game/data/SettingsKeys.h"

#include "game/data/Resources.h"
#include "game/data/SoundManager.h"

#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"

using namespace stage;

namespace {
constexpr const char* OPTIONS_BUTTON = "res/UI/options.png";
constexpr const char* OPTIONS_BUTTON_PRESSED = "res/UI/optionsPressed.png";
constexpr const char* PANEL_IMAGE = "res/UI/optionsBg.png";
constexpr const char* MUSIC_IMAGE = "res/UI/musicNoBg.png";
constexpr const char* SOUND_IMAGE = "res/UI/soundNoBg.png";
constexpr uint8_t OFF_OPACITY = 150;
constexpr float TOGGLE_SCALE = 0.85f;
constexpr float MUSIC_VOLUME = 0.15f;

/// State 0 (on) fully opaque, state 1 (off) faded.
MenuItemToggle* makeToggle(const char* picture, const MenuItem::Callback& callback) {
    MenuItemImage* on = MenuItemImage::create(picture, picture);
    MenuItemImage* off = MenuItemImage::create(picture, picture);
    off->setOpacity(OFF_OPACITY);
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(callback, on, off);
    toggle->setScale(TOGGLE_SCALE);
    return toggle;
}

void click() { SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f); }
} // namespace

Settings* Settings::create() { return createWithInit<Settings>(); }

bool Settings::init() {
    if (!Node::init()) return false;
    SettingsStore* store = SettingsStore::getInstance();
    SoundManager* sounds = SoundManager::getInstance();

    MenuItemImage* optionsButton = MenuItemImage::create(OPTIONS_BUTTON, OPTIONS_BUTTON_PRESSED,
                                                         [this](Ref* sender) { optionButtonCallback(sender); });
    Menu* optionsMenu = Menu::create(optionsButton);
    addChild(optionsMenu, 2);
    optionsMenu->setPosition(Vec2::ZERO);

    background = Sprite::create(PANEL_IMAGE);
    addChild(background, -1);
    background->setPosition(background->getContentSize().width * 0.5f - 50, 0);

    MenuItemToggle* music = makeToggle(MUSIC_IMAGE, [this](Ref* sender) { MusicToggleCallback(sender); });
    if (!store->getBoolForKey(SETTINGSKEY::MUSIC, true)) {
        sounds->setAllowMusic(false);
        music->setSelectedIndex(1);
    }
    MenuItemToggle* sound = makeToggle(SOUND_IMAGE, [this](Ref* sender) { SoundToggleCallback(sender); });
    if (!store->getBoolForKey(SETTINGSKEY::SOUND, true)) {
        sounds->setAllowSound(false);
        sound->setSelectedIndex(1);
    }

    toggleMenu = Menu::create(music, sound);
    background->addChild(toggleMenu);
    background->setScale(0.85f);
    const Size& bg = background->getContentSize();
    toggleMenu->setPosition(bg.width * 0.5f + 50, bg.height * 0.5f);
    toggleMenu->alignItemsHorizontallyWithPadding(40);
    background->setVisible(false);
    open = false;
    return true;
}

void Settings::optionButtonCallback(Ref*) {
    open = !open;
    toggleMenu->setEnabled(open);
    background->setVisible(open);
    click();
}

void Settings::MusicToggleCallback(Ref*) {
    click();
    SoundManager* sounds = SoundManager::getInstance();
    if (SettingsStore::getInstance()->getBoolForKey(SETTINGSKEY::MUSIC, true)) {
        sounds->setAllowMusic(false);
    } else {
        sounds->setAllowMusic(true);
        sounds->playBgMusic(SOUND::MENU_MUSIC, true, MUSIC_VOLUME);
    }
}

void Settings::SoundToggleCallback(Ref*) {
    SoundManager::getInstance()->setAllowSound(!SettingsStore::getInstance()->getBoolForKey(SETTINGSKEY::SOUND, true));
    click();
}
