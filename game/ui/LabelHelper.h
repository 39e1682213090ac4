#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Label.h"

#include <string>

namespace stage {
class Text;
}

namespace common {

/// Text in "fonts/mplus-1p-bold.ttf" with free dimensions, a text colour and both alignments.
class LabelHelper {
  public:
    static stage::Label* createLabel(const std::string& text, float fontSize, const stage::Color4B& color,
                                     stage::TextHAlignment hAlignment, stage::TextVAlignment vAlignment);
    /// The same as the engine's simple text widget.
    static stage::Text* createText(const std::string& text, float fontSize, const stage::Color4B& color,
                                   stage::TextHAlignment hAlignment, stage::TextVAlignment vAlignment);
};

} // namespace common
