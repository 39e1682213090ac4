#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace stage {
class Button;
}

namespace common {

/// Stretchable text buttons: nine-slice pictures (cap insets 4, 4, 8, 8) sized to `size`, with a white
/// title in "fonts/mplus-1p-bold.ttf".
class ButtonHelper {
  public:
    /// "images/btn_basic.png", pressed and disabled "images/btn_basic_pressed.png".
    static stage::Button* createBlackButton(const stage::Size& size, const std::string& title, float fontSize);
    /// "images/btn_basic_blue.png", pressed "images/btn_basic_blue_pressed.png", disabled
    /// "images/btn_basic_pressed.png".
    static stage::Button* createBlueButton(const stage::Size& size, const std::string& title, float fontSize);
};

} // namespace common
