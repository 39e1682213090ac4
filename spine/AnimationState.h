#pragma once

#include "spine/Timeline.h"
#include "spine/TrackEntry.h"

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace spine {

class Animation;
class AnimationStateData;
class Skeleton;

/// Plays animations on numbered tracks, crossfading between the entries of a track and layering tracks
/// (higher tracks over lower ones). Per frame: update(dt), then apply(skeleton), then the skeleton's
/// updateWorldTransform. Listener callbacks run synchronously: start/interrupt inside setAnimation (or the
/// update that starts a queued entry), complete/event inside apply, end/dispose inside update (or the call
/// that clears a track). Listeners may call back into the state; their events are delivered in order after
/// the current one.
class AnimationState {
  public:
    /// `data` is kept by reference and must outlive the state. Destroying the state frees its entries
    /// without calling any listener.
    explicit AnimationState(const AnimationStateData& data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const AnimationStateData& data() const { return *data_; }

    /// Advances every track by `delta` seconds (times the state's timeScale): delays, queued entries taking
    /// over, mix progress, and removal of finished mixes and tracks.
    void update(float delta);
    /// Poses `skeleton` from every track. Returns true when some track was applied.
    bool apply(Skeleton& skeleton);

    /// Track numbers run from 0 to MaxTracks - 1; others are refused (logged, null returned).
    static constexpr int MaxTracks = 1000;

    /// Replaces the track's entries with `animation`, mixing from the current one. A current entry that was
    /// never applied is dropped instead (end + dispose), mixing from what it was mixing from. Returns the new
    /// entry (owned by the state), or null for a null animation / a track outside 0..MaxTracks-1.
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    /// By name; logs and returns null when the animation does not exist.
    TrackEntry* setAnimation(int track, std::string_view animationName, bool loop);
    /// Queues `animation` after the track's last entry. `delay` > 0: seconds after that entry became current;
    /// delay <= 0: relative to when it completes (its next loop end when looping), minus this entry's mix
    /// duration, plus `delay`. On an empty track this is setAnimation with the delay kept.
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, float delay);
    TrackEntry* addAnimation(int track, std::string_view animationName, bool loop, float delay);
    /// Mixes the track out to the setup pose over `mixDuration` seconds, then clears it.
    TrackEntry* setEmptyAnimation(int track, float mixDuration);
    /// Queues a mix-out to setup; with delay <= 0 the mix ends when the previous entry completes.
    TrackEntry* addEmptyAnimation(int track, float mixDuration, float delay);
    /// setEmptyAnimation on every track.
    void setEmptyAnimations(float mixDuration);

    /// Removes every entry of the track (end for the current and mixing entries, dispose for queued ones).
    /// The skeleton keeps its pose.
    void clearTrack(int track);
    void clearTracks();

    /// The track's current entry, or null.
    TrackEntry* getCurrent(int track) const;
    /// Index = track number; holes are null.
    const std::vector<TrackEntry*>& tracks() const { return tracks_; }

    /// Multiplies every delta given to update(). Default 1.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }

    /// Receives every entry's events after the entry's own listener. Empty = none.
    void setListener(AnimationStateListener listener) { listener_ = std::move(listener); }

    /// The shared 0-length animation used by the *EmptyAnimation calls (named "<empty>").
    static const Animation& emptyAnimation();

  private:
    struct Queued {
        EventType type;
        TrackEntry* entry;
        const Event* event;
    };

    bool validTrack(int track, const char* call) const;
    TrackEntry* newEntry(int track, const Animation& animation, bool loop, TrackEntry* last);
    TrackEntry* expandToIndex(int track);
    void setCurrent(int track, TrackEntry* entry, bool interrupt);
    void clearNext(TrackEntry* entry);
    bool updateMixingFrom(TrackEntry* to, float delta);
    float applyMixingFrom(TrackEntry* to, Skeleton& skeleton, MixBlend blend);
    void applyAttachmentTimeline(const Timeline& timeline, Skeleton& skeleton, float time, MixBlend blend,
                                 bool attachments);
    void applyRotateTimeline(const Timeline& timeline, Skeleton& skeleton, float time, float alpha, MixBlend blend,
                             std::vector<float>& rotations, std::size_t i, bool firstFrame);
    void setSlotAttachment(Skeleton& skeleton, int slotIndex, const std::string& key, bool attachments);
    void queueEvents(TrackEntry* entry, float animationTime);
    void animationsChanged();
    void computeHold(TrackEntry* entry);

    void post(EventType type, TrackEntry* entry, const Event* event = nullptr);
    void drain();
    void free(TrackEntry* entry);

    const AnimationStateData* data_;
    std::vector<TrackEntry*> tracks_;
    std::vector<const Event*> events_;
    std::vector<Queued> queue_;
    bool draining_ = false;
    bool animationsChanged_ = false;
    AnimationStateListener listener_;
    float timeScale_ = 1;
    int unkeyedState_ = 0;
    bool legacy_ = false; // 3.x data: its delay and loop-complete rules
    std::unordered_set<PropertyId> propertyIds_;
    std::vector<std::unique_ptr<TrackEntry>> entries_; // every entry ever made; freed ones are reused
    std::vector<TrackEntry*> freeEntries_;
};

} // namespace spine
