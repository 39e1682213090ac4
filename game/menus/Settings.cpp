/*
 * Builds an options button and a two-row panel of toggles, then keeps the toggles, the stored
 * choices and the sound manager in step. init reads the stored values once to set each toggle's
 * starting picture. After that each callback works out the new value by flipping the stored one
 * and doesn't ask the toggle which state it shows. The second row hangs under the first as its
 * child, so both rows appear and vanish together.
 */
#include "game/menus/Settings.h"
#include "game/data/SettingsKeys.h"

#include "game/data/PlayOptions.h"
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
constexpr const char* ONE_TAP_IMAGE = "res/UI/oneTapNoBg.png";
constexpr const char* CALM_IMAGE = "res/UI/calmNoBg.png";
constexpr const char* OFF_MARK_IMAGE = "res/UI/toggleOff.png";
constexpr uint8_t OFF_OPACITY = 150;
// Off pictures are drawn dark: a faded white icon alone is hard to tell from a bright one on a light panel.
const Color3B OFF_TINT{70, 78, 105};
constexpr float TOGGLE_SCALE = 0.85f;
constexpr float MUSIC_VOLUME = 0.15f;
constexpr float ROW_GAP = 12.0f;

/// The off look: picture darkened and faded, with the strike-through mark over it.
void markOff(MenuItemImage* off) {
    // Both pictures are changed, so an off toggle keeps its dark look while it is being pressed.
    for (Sprite* image : {off->getNormalImage(), off->getSelectedImage()}) {
        if (!image) continue;
        image->setColor(OFF_TINT);
        image->setOpacity(OFF_OPACITY);
    }
    Sprite* mark = Sprite::create(OFF_MARK_IMAGE);
    if (!mark) return;
    const Size item = off->getContentSize();
    const Size size = mark->getContentSize();
    off->addChild(mark, 1);
    mark->setPosition(item.width / 2, item.height / 2);
    // Fitted by width alone: a mark 160 wide on an item 120 wide is scaled to 0.75. The check
    // keeps a picture without a size from causing a division by zero or a scale of 0.
    if (size.width > 0 && item.width > 0) mark->setScale(item.width / size.width);
}

/// State 0 (on) as drawn, state 1 (off) darkened and struck through.
MenuItemToggle* makeToggle(const char* picture, const MenuItem::Callback& callback) {
    // Each state needs an item of its own, because the tint and the strike-through belong to the
    // off item and must not show on the other.
    MenuItemImage* on = MenuItemImage::create(picture, picture);
    MenuItemImage* off = MenuItemImage::create(picture, picture);
    markOff(off);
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
    // Only a stored off needs work here, as a new toggle starts at state 0, the on look. The sound
    // manager is told as well, so that picture and sound agree from the start.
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
    // This is the size before scaling, and the children are placed in the panel's own units, so
    // the 0.85 above doesn't enter the sums below.
    const Size& bg = background->getContentSize();
    toggleMenu->setPosition(bg.width * 0.5f + 50, bg.height * 0.5f);
    toggleMenu->alignItemsHorizontallyWithPadding(40);

    // The play options get a row of their own, so the panel picture is never stretched.
    playBackground = Sprite::create(PANEL_IMAGE);
    background->addChild(playBackground);
    // Half a height below the panel's bottom edge, plus the gap. For a picture 200 high the centre
    // is at -112 and the row's top edge at -12, just under the first row.
    playBackground->setPosition(bg.width * 0.5f, -bg.height * 0.5f - ROW_GAP);
    MenuItemToggle* oneTap = makeToggle(ONE_TAP_IMAGE, [this](Ref* sender) { OneTapToggleCallback(sender); });
    if (!PlayOptions::oneTapPlay()) oneTap->setSelectedIndex(1);
    MenuItemToggle* calm = makeToggle(CALM_IMAGE, [this](Ref* sender) { CalmToggleCallback(sender); });
    if (!PlayOptions::calmMode()) calm->setSelectedIndex(1);
    playMenu = Menu::create(oneTap, calm);
    playBackground->addChild(playMenu);
    const Size& row = playBackground->getContentSize();
    playMenu->setPosition(row.width * 0.5f + 50, row.height * 0.5f);
    playMenu->alignItemsHorizontallyWithPadding(40);
    background->setVisible(false);
    open = false;
    return true;
}

void Settings::optionButtonCallback(Ref*) {
    open = !open;
    // The two menus are switched one by one, while the single visibility change below covers both
    // rows.
    toggleMenu->setEnabled(open);
    playMenu->setEnabled(open);
    background->setVisible(open);
    click();
}

void Settings::MusicToggleCallback(Ref*) {
    click();
    SoundManager* sounds = SoundManager::getInstance();
    // The key still holds the choice from before this touch, so true here means the music was on
    // and must now go off. Reading it after setAllowMusic would turn the meaning round.
    if (SettingsStore::getInstance()->getBoolForKey(SETTINGSKEY::MUSIC, true)) {
        sounds->setAllowMusic(false);
    } else {
        sounds->setAllowMusic(true);
        // Allowing music is followed by an explicit start of the menu track, and the order
        // matters: permission has to be given before the track is asked for.
        sounds->playBgMusic(SOUND::MENU_MUSIC, true, MUSIC_VOLUME);
    }
}

void Settings::SoundToggleCallback(Ref*) {
    SoundManager::getInstance()->setAllowSound(!SettingsStore::getInstance()->getBoolForKey(SETTINGSKEY::SOUND, true));
    click();
}

void Settings::OneTapToggleCallback(Ref*) {
    click();
    PlayOptions::setOneTapPlay(!PlayOptions::oneTapPlay());
}

void Settings::CalmToggleCallback(Ref*) {
    click();
    const bool calm = !PlayOptions::calmMode();
    PlayOptions::setCalmMode(calm);
    // Called after the choice is stored, so a handler that reads PlayOptions sees the same value
    // it is passed. The test is needed because calling an empty std::function throws.
    if (onCalmChanged) onCalmChanged(calm);
}
