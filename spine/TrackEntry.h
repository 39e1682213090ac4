#pragma once

#include "spine/Timeline.h"

#include <cfloat>
#include <functional>
#include <vector>

namespace spine {

class Animation;
class AnimationState;
class Event;
class TrackEntry;

/// Listener callbacks of AnimationState and TrackEntry.
/// start: the entry became current. interrupt: another entry replaced it (it is now mixing out).
/// end: it will never be applied again. dispose: it is being freed (always follows end; queued entries that
/// never started get only dispose). complete: a loop or the whole animation finished. event: a key fired.
enum class EventType { Start, Interrupt, End, Complete, Dispose, Event };

/// `event` is non-null only for EventType::Event. The entry must not be used after its dispose callback.
using AnimationStateListener = std::function<void(AnimationState&, EventType, TrackEntry&, const Event*)>;

/// One animation queued or playing on a track. Created by AnimationState::setAnimation/addAnimation, owned
/// by the state and valid until its dispose callback. Times are seconds, in float as the data expects.
class TrackEntry {
  public:
    const Animation& animation() const { return *animation_; }
    int trackIndex() const { return trackIndex_; }

    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    /// Seconds before this entry becomes current (queued) or is first applied (current).
    float delay() const { return delay_; }
    void setDelay(float delay) { delay_ = delay; }

    /// Seconds this entry has been current, scaled by its timeScale.
    float trackTime() const { return trackTime_; }
    void setTrackTime(float t) { trackTime_ = t; }
    /// Track time at which the entry is removed (after a last apply at alpha 0). Default: never (FLT_MAX).
    float trackEnd() const { return trackEnd_; }
    void setTrackEnd(float t) { trackEnd_ = t; }
    /// Track time of the previous apply; -1 before the first one.
    float trackLast() const { return trackLast_; }

    /// Part of the animation that plays: [animationStart, animationEnd] seconds. Default 0 .. duration.
    float animationStart() const { return animationStart_; }
    void setAnimationStart(float t) { animationStart_ = t; }
    float animationEnd() const { return animationEnd_; }
    void setAnimationEnd(float t) { animationEnd_ = t; }
    float animationLast() const { return animationLast_; }
    void setAnimationLast(float t) {
        animationLast_ = t;
        nextAnimationLast_ = t;
    }
    /// Track time mapped into the animation: wrapped when looping, clamped to animationEnd otherwise.
    float animationTime() const;
    /// When the entry completes next: the next loop end, the animation end, or now when already past it.
    float trackComplete() const;
    /// True once a non-looping entry reached its end.
    bool isComplete() const { return trackTime_ >= animationEnd_ - animationStart_; }

    /// Multiplies the state's delta for this entry. Default 1; 0 freezes it.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }

    /// Weight 0..1 of this entry over lower tracks. Default 1.
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }

    /// Crossfade from the previous entry: seconds elapsed and total. mixDuration defaults to the
    /// AnimationStateData mix. Changing it later does not move an already computed delay; use
    /// setMixDuration(mix, delay) for that.
    float mixTime() const { return mixTime_; }
    void setMixTime(float t) { mixTime_ = t; }
    float mixDuration() const { return mixDuration_; }
    void setMixDuration(float d) { mixDuration_ = d; }
    /// Sets the mix and recomputes the delay as addAnimation does (delay <= 0: relative to the previous
    /// entry's completion).
    void setMixDuration(float mixDuration, float delay);

    /// How this entry combines with lower tracks (track 0 always uses First). Default Replace.
    MixBlend mixBlend() const { return mixBlend_; }
    void setMixBlend(MixBlend blend) { mixBlend_ = blend; }

    /// Keep the previous entry's properties at full weight while mixing in (no dip toward setup).
    bool holdPrevious() const { return holdPrevious_; }
    void setHoldPrevious(bool hold) { holdPrevious_ = hold; }
    /// Play backwards (no events).
    bool reverse() const { return reverse_; }
    void setReverse(bool r) { reverse_ = r; }
    /// Blend rotations numerically instead of by the shortest way with direction memory.
    bool shortestRotation() const { return shortestRotation_; }
    void setShortestRotation(bool s) { shortestRotation_ = s; }

    /// While mixing out, events fire only while mix < eventThreshold, attachments are keyed only while
    /// mix < mixAttachmentThreshold, draw order only while mix < mixDrawOrderThreshold.
    /// alphaAttachmentThreshold: attachments are keyed only when this entry's alpha >= it. All default 0.
    float eventThreshold = 0;
    float mixAttachmentThreshold = 0;
    float alphaAttachmentThreshold = 0;
    float mixDrawOrderThreshold = 0;

    /// Crossfade links: the older entry this one mixes from, and the newer entry mixing from this one.
    TrackEntry* mixingFrom() const { return mixingFrom_; }
    TrackEntry* mixingTo() const { return mixingTo_; }
    /// Queue links on the same track.
    TrackEntry* next() const { return next_; }
    TrackEntry* previous() const { return previous_; }

    /// Called before the state's listener for this entry's events. Reset when the entry is reused.
    AnimationStateListener listener;

    /// Drop the rotation direction memory (e.g. after changing the pose from outside).
    void resetRotationDirections() { timelinesRotation_.clear(); }

  private:
    friend class AnimationState;

    void reset();

    AnimationState* state_ = nullptr;
    const Animation* animation_ = nullptr;
    TrackEntry* previous_ = nullptr;
    TrackEntry* next_ = nullptr;
    TrackEntry* mixingFrom_ = nullptr;
    TrackEntry* mixingTo_ = nullptr;
    int trackIndex_ = 0;
    bool loop_ = false, holdPrevious_ = false, reverse_ = false, shortestRotation_ = false;
    float delay_ = 0, trackTime_ = 0, trackLast_ = -1, nextTrackLast_ = -1, trackEnd_ = FLT_MAX;
    float animationStart_ = 0, animationEnd_ = 0, animationLast_ = -1, nextAnimationLast_ = -1;
    float timeScale_ = 1, alpha_ = 1, mixTime_ = 0, mixDuration_ = 0, interruptAlpha_ = 1, totalAlpha_ = 0;
    MixBlend mixBlend_ = MixBlend::Replace;
    std::vector<int> timelineMode_;
    std::vector<TrackEntry*> timelineHoldMix_;
    std::vector<float> timelinesRotation_;
};

} // namespace spine
