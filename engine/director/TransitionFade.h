#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace stage {

/// A scene change through a colour: over the first half of `duration` the old scene fades out to
/// `color`, over the second half the new scene fades in from it. Hand it to `Director::replaceScene`
/// (or `runWithScene`, where the old scene is just the colour). The new scene enters when the transition
/// starts; the old one exits and is cleaned up when it ends, and the director then runs the new scene.
/// Touches are blocked while it plays.
class TransitionFade : public Scene {
  public:
    /// `duration` in seconds (≤ 0 swaps at the next frame); null `scene` fails.
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool init(float duration, Scene* scene, const Color3B& color);
    using Scene::init;

    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    /// Opacity of the colour veil now, 0..255.
    uint8_t getVeilOpacity() const { return veil_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

  private:
    friend class Director;
    TransitionFade() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);
    /// Called by the director before the transition enters.
    void setOutScene(Scene* scene);
    void finish();

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    Color3B color_;
    float duration_ = 0;
    double elapsed_ = 0;
    uint8_t veil_ = 0;
    bool finished_ = false;
    bool handedOver_ = false;
};

} // namespace stage
