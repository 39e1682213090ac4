/*
 * Builds a popup from a message label, an optional pair of buttons and a background panel with an
 * optional heading. Both convenience creators lead to the same `create`, where the presence of a
 * callback decides whether there are buttons. Everything hangs on the container inherited from the
 * base class, so the base `init` has to succeed first.
 */
#include "game/ui/Popup.h"

#include "game/data/Resources.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

#include <new>

using namespace stage;

namespace UICustom {

namespace {
constexpr float MESSAGE_FONT_SIZE = 45;
constexpr float TITLE_FONT_SIZE = 64;
constexpr float BUTTON_PADDING = 25;
constexpr int MENU_Z = 2;
constexpr int LABEL_Z = 3;
} // namespace

// A label passed in takes the place of `message`, which is then ignored; its position, outline,
// alignment and shadow are still overwritten here. Returns null when allocation or the base
// initialisation fails.
Popup* Popup::create(const std::string& title, const std::string& message, Label* label,
                     const std::function<void()>& callback) {
    Popup* popup = new (std::nothrow) Popup();
    if (!popup) return nullptr;
    if (!popup->PopupDelegates::init()) {
        // The popup is not yet in the autorelease pool at this point, so it is deleted directly.
        delete popup;
        return nullptr;
    }

    if (!label)
        label = Label::createWithTTF(message, FONT::GAME_FONT, MESSAGE_FONT_SIZE, Size::ZERO, TextHAlignment::LEFT,
                                     TextVAlignment::TOP);
    label->setPosition(0, -25);
    label->enableOutline(Color4B::BLACK, 4);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->enableShadow(Color4B::BLACK, Size(0, -2), 0);

    if (callback) {
        // This button only closes the popup; the callback belongs to the other one.
        MenuItemImage* resume = MenuItemImage::create(IMAGEPATH::OK_BUTTON, IMAGEPATH::OK_BUTTON_PRESSED,
                                                      [popup](Ref*) { popup->dismiss(true); });
        // The lambda keeps its own copy, so the caller's function object need not outlive this
        // call.
        std::function<void()> onHome = callback;
        MenuItemImage* home = MenuItemImage::create(IMAGEPATH::CANCEL_BUTTON, IMAGEPATH::CANCEL_BUTTON_PRESSED,
                                                    [popup, onHome](Ref*) {
                                                        // Home may leave the scene; keep the popup alive until it has
                                                        // started closing.
                                                        RefPtr<Popup> keep(popup);
                                                        onHome();
                                                        popup->dismiss(true);
                                                    });
        Menu* menu = Menu::create(resume, home);
        popup->container->addChild(menu, MENU_Z);
        // Follows the label's height to stay 50 units below its lower edge: a label 100 high,
        // centred at -25, ends at -75, and the menu sits at -125.
        menu->setPosition(0, -0.5f * label->getContentSize().height - 75);
        menu->alignItemsHorizontallyWithPadding(BUTTON_PADDING);
    }

    popup->container->addChild(label, LABEL_Z);
    // The panel is added last but at z-order 0, so it is still drawn beneath the menu and the
    // label.
    popup->initBg(Size::ZERO, title);
    popup->autorelease();
    return popup;
}

Popup* Popup::createAsMessage(const std::string& title, const std::string& message) {
    // Without a callback, no menu is created.
    return create(title, message, nullptr, nullptr);
}

Popup* Popup::createAsConfirmDialogue(const std::string& title, const std::string& message,
                                      const std::function<void()>& callback) {
    return create(title, message, nullptr, callback);
}

void Popup::initBg(const Size&, const std::string& title) {
    ImageView* panel = ImageView::create(IMAGEPATH::BACKGROUND_IMAGE);
    background = panel;
    container->addChild(panel, 0);
    panel->setPosition(Vec2::ZERO);
    // With no title the panel stays plain, and the background is already in place by then.
    if (title.empty()) return;
    // A child of the panel, so it keeps to the band whatever the container's scale.
    Label* heading = Label::createWithTTF(title, FONT::GAME_FONT, TITLE_FONT_SIZE);
    if (!heading) return;
    heading->enableOutline(Color4B::BLACK, 4);
    heading->enableShadow(Color4B::BLACK, Size(0, -2), 0);
    const Size panelSize = panel->getContentSize();
    // Positions inside the panel count from its lower left corner, so half the width centres the
    // heading and the height is a fraction of the panel's.
    heading->setPosition(panelSize.width / 2, panelSize.height * TITLE_BAND_Y);
    panel->addChild(heading);
}

} // namespace UICustom
