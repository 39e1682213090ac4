#pragma once

#include "engine/scene/Scene.h"

namespace stage {
class Label;
class ParticleSystem;
class Sprite;
} // namespace stage

namespace lumaro_host {

/// What the host shows when there is no game to run (or with `--demo`): pictures of the content
/// folder, two animated pet skeletons, a label with outline and shadow on a nine-slice panel, a
/// sparkle effect, a clipped grey picture, a pulsing button, and a marker that follows the finger. Laid out in 1920 ×
/// 1080 points scaled to the window. Missing content files are logged and simply not shown.
class DemoScene : public stage::Scene {
  public:
    static DemoScene* create();
    bool init() override;

    stage::Label* getTitle() const { return title_; }
    stage::ParticleSystem* getSparkle() const { return sparkle_; }
    stage::Sprite* getMarker() const { return marker_; }
    /// Touches the demo received (began, moved, ended).
    int getTouchCount() const { return touches_; }

  protected:
    DemoScene() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    stage::Label* title_ = nullptr;
    stage::ParticleSystem* sparkle_ = nullptr;
    stage::Sprite* marker_ = nullptr;
    int touches_ = 0;
};

} // namespace lumaro_host
