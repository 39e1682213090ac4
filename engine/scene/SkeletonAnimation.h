#pragma once

#include "engine/render/SkeletonDrawer.h"
#include "engine/scene/Node.h"
#include "engine/services/SkeletonDataCache.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace spine {
class Animation;
class AnimationState;
class AnimationStateData;
class Attachment;
class Bone;
struct Color;
class Event;
class Skeleton;
class Slot;
class TrackEntry;
} // namespace spine

namespace stage {

/// A node that shows and plays one Spine skeleton. The skeleton sits at the node's origin: skeleton
/// space is node space (points, y up), so a bone's world x, y can be compared with node-space points
/// and children placed on bones. Node rotation (clockwise) and scale apply to the drawn skeleton as to
/// any node; Spine angles are counter-clockwise, see `toNodeRotation`.
///
/// Every frame (the scheduler's update, from `onEnter` on) the animation state advances by dt, poses
/// the skeleton and the world transform is recomputed. The node has no content size; its bounding box
/// is the hull of the visible attachments.
///
/// A skeleton that cannot be loaded leaves an empty node (logged, draws nothing, every lookup gives
/// null), so missing content never stops the game. Main thread only.
class SkeletonAnimation : public Node {
  public:
    /// Reads `jsonFile` against `atlasFile` at `scale` into data of its own: attachment colours changed
    /// through this node never show on another one. The atlas is shared through the cache.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1);
    /// Shares loaded data (see SkeletonDataCache::getSkeletonData); null data gives an empty node. Poses,
    /// skins and mixes stay per node; attachment colours belong to the data and show on every sharer.
    static SkeletonAnimation* createWithData(SkeletonDataCache::EntryPtr data);
    ~SkeletonAnimation() override;

    bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale);
    bool initWithData(SkeletonDataCache::EntryPtr data);

    /// False for an empty node (the files could not be loaded).
    bool isLoaded() const { return skeleton_ != nullptr; }
    /// The runtime objects, for what the node does not wrap. Null for an empty node.
    spine::Skeleton* getSkeleton() const { return skeleton_.get(); }
    spine::AnimationState* getState() const { return state_.get(); }
    const SkeletonDataCache::EntryPtr& getData() const { return data_; }

    // --- tracks -------------------------------------------------------------------------------------

    /// Plays `name` on `track` now, mixing from what was playing. Returns the entry (valid until its
    /// dispose), or null (logged) when the animation does not exist.
    spine::TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    /// Queues `name` after the track's last entry; `delay` as AnimationState::addAnimation (seconds; <= 0
    /// means relative to the end of the previous entry).
    spine::TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    /// Mixes the track out to the setup pose over `mixDuration` seconds.
    spine::TrackEntry* setEmptyAnimation(int track, float mixDuration);
    spine::TrackEntry* addEmptyAnimation(int track, float mixDuration, float delay);
    void setEmptyAnimations(float mixDuration);
    /// Stops the track at once; the skeleton keeps its current pose (attachments included).
    void clearTrack(int track = 0);
    void clearTracks();
    /// The track's current entry, or null.
    spine::TrackEntry* getCurrent(int track = 0) const;

    /// Crossfade seconds from one animation to another (one direction). Unknown names are logged.
    void setMix(const std::string& from, const std::string& to, float duration);
    /// Crossfade for pairs without their own mix. Default 0.
    void setDefaultMix(float duration);
    /// Speed of every track. Default 1.
    void setTimeScale(float scale);
    float getTimeScale() const;

    // --- listeners ----------------------------------------------------------------------------------

    using TrackListener = std::function<void(spine::TrackEntry*)>;
    using EventListener = std::function<void(spine::TrackEntry*, const spine::Event*)>;

    /// Listeners of every track. Each runs after the entry's own listener of the same kind. A listener
    /// may set or clear animations, change the tree or remove this node.
    void setStartListener(TrackListener listener) { startListener_ = std::move(listener); }
    void setInterruptListener(TrackListener listener) { interruptListener_ = std::move(listener); }
    void setEndListener(TrackListener listener) { endListener_ = std::move(listener); }
    void setDisposeListener(TrackListener listener) { disposeListener_ = std::move(listener); }
    /// A loop or the whole animation finished.
    void setCompleteListener(TrackListener listener) { completeListener_ = std::move(listener); }
    /// An event key fired.
    void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }

    /// Listeners of one entry; they end with the entry (its dispose). Null entries are ignored.
    void setTrackStartListener(spine::TrackEntry* entry, TrackListener listener);
    void setTrackInterruptListener(spine::TrackEntry* entry, TrackListener listener);
    void setTrackEndListener(spine::TrackEntry* entry, TrackListener listener);
    void setTrackDisposeListener(spine::TrackEntry* entry, TrackListener listener);
    void setTrackCompleteListener(spine::TrackEntry* entry, TrackListener listener);
    void setTrackEventListener(spine::TrackEntry* entry, EventListener listener);

    // --- skins, bones, slots ------------------------------------------------------------------------

    /// Switches the skin by name (empty: none). Unknown names are logged and change nothing.
    bool setSkin(const std::string& skinName);
    /// Null when absent.
    spine::Bone* findBone(const std::string& boneName) const;
    spine::Slot* findSlot(const std::string& slotName) const;
    /// Shows `attachmentName` on the slot (empty: nothing). False (logged) when the slot or the
    /// attachment is unknown; the slot is then unchanged.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    /// The attachment the slot's skin entry names, current skin first; null when absent.
    spine::Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const;
    /// Recomputes every bone's world transform from the current local pose (after moving bones).
    /// Physics constraints keep their current offsets; they simulate only in the frame step.
    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    /// The tint colour of a region or mesh attachment (what its colour alpha fades), else null.
    static spine::Color* getAttachmentColor(spine::Attachment* attachment);
    /// Spine degrees (counter-clockwise) to node degrees (clockwise), and back.
    static float toNodeRotation(float spineDegrees) { return -spineDegrees; }
    static float toSpineRotation(float nodeDegrees) { return -nodeDegrees; }
    /// A bone's world rotation as a node rotation in this node's space; 0 for a null bone.
    static float getBoneNodeRotation(const spine::Bone* bone);

    /// The hull of the visible attachments in the parent's space; a zero rect at the position when
    /// nothing shows. (Node::getBoundingBox sees only the content size.)
    Rect getBoundingBox() const override;

    // --- scene graph --------------------------------------------------------------------------------

    void onEnter() override;
    /// Advances the animation state by `dt` seconds, applies it and updates the world transform.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  protected:
    SkeletonAnimation();
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    struct EntryListeners {
        TrackListener start, interrupt, end, dispose, complete;
        EventListener event;
    };
    void setupState();
    /// The data's animation of that name; logs and gives null when there is none.
    const spine::Animation* findAnimation(const std::string& name) const;
    EntryListeners* listenersOf(spine::TrackEntry* entry);
    void dispatch(int type, spine::TrackEntry* entry, const spine::Event* event);

    SkeletonDataCache::EntryPtr data_;
    std::unique_ptr<spine::Skeleton> skeleton_;
    std::unique_ptr<spine::AnimationStateData> stateData_;
    std::unique_ptr<spine::AnimationState> state_;
    SkeletonDrawer drawer_;
    TrackListener startListener_, interruptListener_, endListener_, disposeListener_, completeListener_;
    EventListener eventListener_;
    std::map<const spine::TrackEntry*, EntryListeners> entryListeners_;
    bool dying_ = false;
};

} // namespace stage
