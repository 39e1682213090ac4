#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <functional>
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
class DraggablePart : public stage::Node {
public:
    /// Grab radius around the main bone, in node units (a touch at exactly this distance misses).
    static constexpr float GRAB_RADIUS = 100.0f;
    /// Share of the remaining gap the bone closes per second of follow.
    static constexpr float FOLLOW_RATE = 15.0f;
    /// How long the bone is pulled home after a release, in seconds.
    static constexpr float RETURN_TIME = 0.5f;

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

    /// Follow step: while dragging and enabled, the bone closes FOLLOW_RATE·dt of its gap to `dragTarget`.
    void update(float dt) override;
    /// Stops the loop sound, plays the drop sound and pulls the bone home for RETURN_TIME seconds
    /// instead of following.
    void returnToOriginalPosition();
    /// Per-frame step of the return: pulls the bone towards `homePosition`.
    void returnUpdate(float dt);
    /// Back to following: per-frame `update` on, `returnUpdate` off.
    void turnOffSchedule();
    /// False also cancels a return in progress (every running action stops).
    void setAllowReturn(bool allow);
    void setSounds(const std::string& pick, const std::string& drop, const std::string& loop);
    /// Stops the loop sound if one was started.
    void stopSounds();

    /// Run when a touch grabs the part (also for tap-only parts).
    std::function<void()> onPick;
    /// Run when the finger that dragged the part lifts (not on cancel).
    std::function<void()> onDrop;
    /// The visible picture, a child at the origin, unscaled: node space is skeleton space.
    stage::SkeletonAnimation* skeleton = nullptr;
    /// The bone that follows the finger.
    spine::Bone* mainBone = nullptr;
    /// The tool's working tip; the main bone when the skeleton has no "targetBone".
    spine::Bone* targetBone = nullptr;
    /// Where the main bone is being pulled to, in node space.
    stage::Vec2 dragTarget;
    /// The main bone's local position right after loading.
    stage::Vec2 homePosition;
    bool allowReturn = true;
    /// False: touches are claimed and ignored, and a drag stops following.
    bool enabled = true;
    /// A finger holds the part.
    bool dragging = false;
    /// Touches run `onPick`, sounds and the drag animation but never start a drag.
    bool tapOnly = false;
    /// While held, `dragAnimation` loops on track 0 (an empty name plays nothing).
    bool useDragAnimation = false;
    std::string dragAnimation;
    std::string pickSound;
    std::string dropSound;
    std::string loopSound;
    int loopSoundId = 0;
    int touchId = 0;
    int pickSoundId = 0;

protected:
    DraggablePart() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

private:
    bool onTouchBegan(stage::Touch* touch);
    void onTouchMoved(stage::Touch* touch);
    void onTouchEnded(stage::Touch* touch);
    void onTouchCancelled(stage::Touch* touch);
    /// The main bone closes FOLLOW_RATE·dt of its gap to `target`.
    void pullBoneTowards(const stage::Vec2& target, float dt);
    /// Clears track 0 of the skeleton (empty animation, no mix).
    void clearDragAnimation();
    /// Played-and-still-playing test of the audio engine for an id (0 never plays).
    static bool isPlaying(int audioId);
};
