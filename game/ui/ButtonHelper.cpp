/*
 * Both button styles go through one private function and differ only in the pictures they pass to
 * it.
 */
#include "game/ui/ButtonHelper.h"

#include "game/data/Resources.h"

#include "engine/ui/Button.h"

using namespace stage;

namespace common {

namespace {
constexpr const char* BLACK_NORMAL = "images/btn_basic.png";
constexpr const char* BLACK_PRESSED = "images/btn_basic_pressed.png";
constexpr const char* BLUE_NORMAL = "images/btn_basic_blue.png";
constexpr const char* BLUE_PRESSED = "images/btn_basic_blue_pressed.png";

// Sets up picture, title and size in one place, so a change here affects every button of this
// helper.
Button* makeButton(const char* normal, const char* pressed, const char* disabled, const Size& size,
                   const std::string& title, float fontSize) {
    Button* button = Button::create(normal, pressed, disabled);
    // The 8 × 8 area starting at (4, 4) stretches while the borders around it keep their size, so
    // corners stay sharp.
    button->setCapInsets(Rect(4, 4, 8, 8));
    button->setScale9Enabled(true);
    button->setTitleFontName(FONT::UI_FONT);
    button->setTitleText(title);
    button->setTitleFontSize(fontSize);
    button->setTitleColor(Color3B::WHITE);
    button->setContentSize(size);
    return button;
}
} // namespace

Button* ButtonHelper::createBlackButton(const Size& size, const std::string& title, float fontSize) {
    return makeButton(BLACK_NORMAL, BLACK_PRESSED, BLACK_PRESSED, size, title, fontSize);
}

Button* ButtonHelper::createBlueButton(const Size& size, const std::string& title, float fontSize) {
    // The disabled state borrows the black pressed picture.
    return makeButton(BLUE_NORMAL, BLUE_PRESSED, BLACK_PRESSED, size, title, fontSize);
}

} // namespace common
