#pragma once

#include "engine/ui/MenuItem.h"

#include <string>

namespace stage {

class Sprite;

/// A menu item drawn as a picture: the normal one, the selected (pressed) one while the finger is on
/// it, and the disabled one while disabled. A missing selected or disabled picture shows the normal
/// one instead. The content size is the normal picture's size; the pictures sit at (0, 0) with anchor
/// (0, 0) and may be moved by the caller.
class MenuItemImage : public MenuItem {
  public:
    /// Picture files (content names or full paths); "" for none.
    static MenuItemImage* create(const std::string& normal, const std::string& selected = "",
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const Callback& callback = nullptr);
    bool init() override;
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              const Callback& callback);

    /// Replaces a picture (null removes it); the content size follows the normal one.
    void setNormalImage(Sprite* image);
    void setSelectedImage(Sprite* image);
    void setDisabledImage(Sprite* image);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedImage_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemImage() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    void replace(Sprite*& slot, Sprite* image);
    void updateImages();

    Sprite* normal_ = nullptr;
    Sprite* selectedImage_ = nullptr;
    Sprite* disabled_ = nullptr;
};

} // namespace stage
