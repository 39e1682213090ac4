#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace stage {

class NineSliceSprite;

/// A picture as a widget, optionally stretched as nine slices. Touch is off by default.
/// The content size is the picture's size; with nine-slice stretching on, `setContentSize` sizes it.
class ImageView : public Widget {
  public:
    /// `file`: content name or full path; "" for none.
    static ImageView* create(const std::string& file = "");
    bool init() override;
    bool init(const std::string& file);

    void loadTexture(const std::string& file);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    /// The centre cell in picture pixels (top-left origin); empty = the middle third.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const;
    void setContentSize(const Size& size) override;

    NineSliceSprite* getRenderer() const { return picture_; }

  protected:
    ImageView() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    NineSliceSprite* picture_ = nullptr;
    bool scale9_ = false;
};

} // namespace stage
