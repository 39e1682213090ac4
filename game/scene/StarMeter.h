#pragma once

#include "engine/scene/Node.h"

namespace stage {
class Slider;
class Sprite;
} // namespace stage

/// The progress bar of the playground: each "EVENT_AWARD_STAR" sends a star flying from the middle of
/// the design area into the star icon, which wiggles, and the bar grows by 15 points over 1 s (sine
/// ease-out). When the bar's animated value reaches 89 the meter sends "EVENT_END", once; later stars
/// still fly in and add points. Main thread only.
class StarMeter : public stage::Node {
  public:
    static constexpr const char* EVENT_AWARD_STAR = "EVENT_AWARD_STAR";
    static constexpr const char* EVENT_END = "EVENT_END";
    static constexpr float POINTS_PER_STAR = 15;
    static constexpr float END_THRESHOLD = 89;

    static StarMeter* create();
    /// Bar ("res/Star/starBg.png" / "res/Star/starMiddle.png", touch off, 0 %) at the origin, the star
    /// icon 180 units right of it, a first wiggle, and the award listener bound to this node.
    bool init() override;

    /// Restarts the icon's wiggle from rotation 0: ±20° three times, 0.6 s in all.
    void shakeStar();
    /// Adds to `points`, chimes, and tweens the bar from its shown percent to `points`.
    void addPoints(float amount);

    /// The bar; its integer percent is what the player sees. Values past 100 are kept as set.
    stage::Slider* bar = nullptr;
    stage::Sprite* starIcon = nullptr;
    /// Points earned so far: the bar's target percent.
    float points = 0;
    /// Set once "EVENT_END" has been sent.
    bool ended = false;

  protected:
    StarMeter() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    void awardStar();
    void updateBar(float value);
};
