#pragma once

#include "game/props/DragFollower.h"

#include <string>

namespace spine {
class Bone;
}
namespace stage {
class SkeletonAnimation;
class Touch;
} // namespace stage

/// A skeleton-animated picture (tool, toy, food) that a finger can pick up. The node never moves: it
/// pulls the skeleton's "mainBone" towards the finger, closing 15·dt of the gap per frame, and lets it
/// glide back to where it started for 0.5 s after the finger lifts. Optional sounds on pick, while
/// held (looping) and on drop, and an optional looping animation while held.
///
/// Touches are seen by every part (the listener never swallows) and claimed always; only a touch
/// that lands within 100 units of the bone on a visible part grabs it. Main thread only.
class DraggablePart : public DragFollower {
  public:
    /// Grab radius around the main bone, in node units (a touch at exactly this distance misses).
    static constexpr float GRAB_RADIUS = 100.0f;

    /// A part showing the skeleton `name` + ".json" / ".atlas" (a content path without extension,
    /// such as "res/Props/Tube"), autoreleased. Null (logged, naming the file) when the skeleton does
    /// not load or has no bone "mainBone".
    static DraggablePart* createFromFileName(const std::string& name);
    ~DraggablePart() override;

    /// For subclasses that construct themselves: `initAnimation(name)`, then `init()`.
    bool initFromFileName(const std::string& name);
    /// Builds `skeleton` at the origin, looks up "mainBone" and "targetBone" (falling back to the main
    /// bone) and sets `homePosition` from the main bone's local position. False (logged) on failure.
    bool initAnimation(const std::string& name);
    /// Installs the touch listener and the per-frame follow step.
    bool init() override;
    void CreateTouchListeners();

    /// The visible picture, a child at the origin, unscaled: node space is skeleton space.
    stage::SkeletonAnimation* skeleton = nullptr;
    /// The bone that follows the finger.
    spine::Bone* mainBone = nullptr;
    /// The tool's working tip; the main bone when the skeleton has no "targetBone".
    spine::Bone* targetBone = nullptr;
    /// While held, `dragAnimation` loops on track 0 (an empty name plays nothing).
    bool useDragAnimation = false;
    std::string dragAnimation;
    int pickSoundId = 0;

    stage::Vec2 heldPoint() const override;
    stage::Vec2 tipOffset() const override;
    bool grabs(const stage::Vec2& nodePoint) const override;
    void letGo() override;
    void showHeld(float scale) override;

  protected:
    DraggablePart() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    bool onTouchBegan(stage::Touch* touch);
    void onTouchMoved(stage::Touch* touch);
    void onTouchEnded(stage::Touch* touch);
    void onTouchCancelled(stage::Touch* touch);
    /// The main bone closes FOLLOW_RATE·dt of its gap to `target`; its home is its local position
    /// right after loading.
    void pullTowards(const stage::Vec2& target, float dt) override;
    /// Clears track 0 of the skeleton (empty animation, no mix).
    void clearDragAnimation();
};
