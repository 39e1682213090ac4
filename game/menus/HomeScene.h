#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

#include <ctime>
#include <functional>
#include <string>

namespace stage {
class Scene;
class Sprite;
} // namespace stage

/// The title screen, the first scene the game shows: background, animated title, a play button that
/// bounces in and leads to the building select, a full-screen sparkle, the settings panel and the menu
/// music. Once per installation, a week or more after the first launch, it asks the host for a review.
/// In calm mode (PlayOptions) there is no sparkle and no pulse: title and play button fade in, and the
/// screen then stands still. Everything it shows is a child owned by the scene graph. Main thread only.
class HomeScene : public stage::Layer {
  public:
    /// A new scene holding one HomeScene; null when the layer cannot be made.
    static stage::Scene* createScene();
    static HomeScene* create();
    /// Builds the scene. Missing pictures show nothing (logged); a missing title skeleton or sparkle
    /// file leaves that piece out. Always true once the layer itself initialised.
    bool init() override;
    /// Adds the settings panel at the top-left corner.
    void createUI();
    /// Calm: takes the sparkle away and stops the title's pulse; not calm: brings them back.
    void setCalm(bool calm);
    /// Gives `sprite` the shine shader: "res/shader/SpriteShine.vsh" with `fragmentShaderFile`,
    /// "r_inTime" 0.75, "u_gtime" 1.5, "u_color" `colour`. Does nothing (logged) when the shader files
    /// cannot be read or `sprite` is null.
    static void applyShader(stage::Sprite* sprite, const std::string& fragmentShaderFile, const stage::Color4F& colour);

    /// Whether the review request is due now: not made yet ("FirstMail" 0) and either a later year than
    /// the first launch's or at least 7 days later in the same year. `now` is local broken-down time.
    static bool isReviewDue(const std::tm& now);

  protected:
    HomeScene() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    void requestReviewOnce();
    void onPlay();
    void addSparkle();

    // Set by the first press of play, so a second tap in the same frame does not leave again.
    bool leaving_ = false;
    stage::Node* sparkle_ = nullptr;
    stage::Node* title_ = nullptr;
};
