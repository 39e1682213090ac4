/*
 * Creates labels and text widgets in the shared interface font, so callers choose only size,
 * colour and alignment.
 */
#include "game/ui/LabelHelper.h"

#include "game/data/Resources.h"

#include "engine/ui/Text.h"

using namespace stage;

namespace common {

Label* LabelHelper::createLabel(const std::string& text, float fontSize, const Color4B& color,
                                TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The zero size sets no wrapping width; a caller that needs wrapping sets the dimensions
    // afterwards, as the alert builder does.
    Label* label = Label::createWithTTF(text, FONT::UI_FONT, fontSize, Size::ZERO);
    label->setTextColor(color);
    label->setHorizontalAlignment(hAlignment);
    label->setVerticalAlignment(vAlignment);
    return label;
}

// Takes the same arguments as `createLabel` but returns a widget, whose alignment setters have
// other names.
Text* LabelHelper::createText(const std::string& text, float fontSize, const Color4B& color, TextHAlignment hAlignment,
                              TextVAlignment vAlignment) {
    Text* label = Text::create(text, FONT::UI_FONT, fontSize);
    label->setTextColor(color);
    label->setTextHorizontalAlignment(hAlignment);
    label->setTextVerticalAlignment(vAlignment);
    return label;
}

} // namespace common
