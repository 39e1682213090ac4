#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace stage {

/// A line of TrueType text as a widget (a Label inside). The content size follows the text.
/// Touch is off by default.
class Text : public Widget {
  public:
    static Text* create(const std::string& text = "", const std::string& fontFile = "", float fontSize = 10);
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontFile);
    void setFontSize(float size);
    void setTextColor(const Color4B& color);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    /// Fixed text-area size (0 on an axis: free), as for Label.
    void setTextAreaSize(const Size& size);

    Label* getLabel() const { return label_; }

  protected:
    Text() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    void fit();
    Label* label_ = nullptr;
};

} // namespace stage
