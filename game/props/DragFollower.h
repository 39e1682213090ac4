#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "game/props/TapToPlace.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

/// What every part a finger drags has in common: while held and enabled it follows `dragTarget`,
/// closing FOLLOW_RATE·dt of the gap per frame; after a release it glides home for RETURN_TIME seconds;
/// it plays its pick, loop and drop sounds. Subclasses say what moves (a bone, a picture) and how a
/// touch grabs it. Main thread only.
class DragFollower : public stage::Node {
  public:
    /// Share of the remaining gap the dragged picture closes per second of follow.
    static constexpr float FOLLOW_RATE = 15.0f;
    /// How long the picture is pulled home after a release, in seconds.
    static constexpr float RETURN_TIME = 0.5f;

    /// Follow step: while dragging and enabled, pulls towards `dragTarget`.
    void update(float dt) override;
    /// Stops the loop sound, plays the drop sound and pulls the picture home for RETURN_TIME seconds
    /// instead of following.
    void returnToOriginalPosition();
    /// Per-frame step of the return: pulls towards `homePosition`.
    void returnUpdate(float dt);
    /// Back to following: per-frame `update` on, `returnUpdate` off.
    void turnOffSchedule();
    /// False also cancels a return in progress (every running action stops).
    void setAllowReturn(bool allow);
    /// Sound files for grab, release and while held (empty: none).
    void setSounds(const std::string& pick, const std::string& drop, const std::string& loop);
    /// Stops the loop sound if one was started.
    void stopSounds();
    /// A part going away takes its loop sound with it.
    ~DragFollower() override;

    /// Tap-to-place of this part (see TapToPlace), made on first use.
    TapToPlace& tapToPlace();
    /// Held by tap-to-place, waiting for the tap on a place.
    bool isTapHeld() const { return tap_ && tap_->state() == TapToPlace::State::Lifted; }

    /// Where the dragged picture is now, the point `dragTarget` pulls (node space).
    virtual stage::Vec2 heldPoint() const = 0;
    /// From the held point to the working tip (node space); zero when they are the same.
    virtual stage::Vec2 tipOffset() const { return {}; }
    /// True when a touch at `nodePoint` would grab the part.
    virtual bool grabs(const stage::Vec2& nodePoint) const = 0;
    /// What lifting the finger that drags the part does (`onDrop`, then the end of the drag),
    /// whether or not it is dragging now.
    virtual void letGo();
    /// The held look of tap-to-place: the picture drawn `scale` times its size around the held
    /// point (1: as it is).
    virtual void showHeld(float scale) = 0;

    /// Run when a touch grabs the part (also for tap-only parts).
    std::function<void()> onPick;
    /// Run when the finger that dragged the part lifts (not on cancel).
    std::function<void()> onDrop;
    /// Where the picture is being pulled to, in node space.
    stage::Vec2 dragTarget;
    /// Where the picture rests.
    stage::Vec2 homePosition;
    bool allowReturn = true;
    /// False: touches are claimed and ignored, and a drag stops following.
    bool enabled = true;
    /// A finger holds the part.
    bool dragging = false;
    /// Touches run `onPick` and the sounds but never start a drag.
    bool tapOnly = false;
    std::string pickSound;
    std::string dropSound;
    std::string loopSound;
    int loopSoundId = 0;
    int touchId = 0;
    /// Where a tap sends the part while tap-to-place holds it: the place at `nodePoint` (node
    /// space), or nothing, which puts the part back. Set by owners; empty: taps only lift and put back.
    std::function<std::optional<TapPlace>(const stage::Vec2& nodePoint)> findTapPlace;

  protected:
    DragFollower();
    /// Tap-to-place's hooks for the touch handlers: null while it is off and has nothing under way.
    TapToPlace* tapHook();
    /// Moves the dragged picture FOLLOW_RATE·dt of its gap towards `target`.
    virtual void pullTowards(const stage::Vec2& target, float dt) = 0;
    /// Played-and-still-playing test of the audio engine for an id (0 never plays).
    static bool isPlaying(int audioId);
    /// Starts the loop sound unless this part's loop is still playing: one loop per part.
    void startLoopSound();
    /// The end of a drag: home with the drop sound when allowed, else the drop sound and the loop's
    /// end on the spot. Either way the drop sound plays once.
    void endDrag();

  private:
    friend class TapToPlace;
    std::unique_ptr<TapToPlace> tap_;
};
