#pragma once

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

#include <string>

namespace stage {

class Label;
class NineSliceSprite;

/// A push button: a normal, a pressed and a disabled picture, and an optional title.
///
/// Touch is enabled by default. While pressed it shows the pressed picture (the normal one when there
/// is none); while disabled the disabled picture, or, without one, the normal picture in grey.
/// The content size is the normal picture's size, unless nine-slice stretching is on, in which case
/// `setContentSize` sizes all three pictures. The title is centred.
class Button : public Widget {
  public:
    /// Pictures are content names or full paths; "" for none.
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    /// The centre cell in picture pixels (top-left origin), for all three pictures.
    void setCapInsets(const Rect& insets);
    void setContentSize(const Size& size) override;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    /// The title label, made on first use.
    Label* getTitleRenderer();

    /// The picture nodes, for tests and for callers that adjust them.
    NineSliceSprite* getNormalRenderer() const { return normal_; }
    NineSliceSprite* getPressedRenderer() const { return pressed_; }
    NineSliceSprite* getDisabledRenderer() const { return disabled_; }

  protected:
    Button() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

    void onPressStateChanged() override;
    void onEnabledChanged() override;

  private:
    void updateLook();
    void layoutPictures();

    NineSliceSprite* normal_ = nullptr;
    NineSliceSprite* pressed_ = nullptr;
    NineSliceSprite* disabled_ = nullptr;
    Label* title_ = nullptr;
    bool scale9_ = false;
};

} // namespace stage
