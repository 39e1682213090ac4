#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

#include <string>

namespace stage {
class Button;
class Scene;
} // namespace stage

/// The second menu scene: two building buttons over a background. Choosing a building stores its number
/// in "CurrentBuilding" and opens the level select for it; the home button returns to the title screen.
/// Main thread only.
class SelectBuildingScene : public stage::Layer {
  public:
    /// A new scene holding one SelectBuildingScene; null when the layer cannot be made.
    static stage::Scene* createScene();
    static SelectBuildingScene* create();
    /// Builds the scene. Always true once the layer itself initialised.
    bool init() override;
    /// A button from the two pictures at `position`, scale 1, whose touch ending inside it chooses
    /// building `number`. The caller adds it to the layer.
    stage::Button* createButton(const std::string& normalPicture, const std::string& pressedPicture, int number,
                                const stage::Vec2& position);

  protected:
    SelectBuildingScene() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    void chooseBuilding(int number);
    void goHome();

    // Set by the first choice (a building or home), so a second tap in the same frame does not leave again.
    bool leaving_ = false;
};
