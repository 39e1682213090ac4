/*
 * Plays animations on numbered tracks and mixes them into a skeleton's pose. Each frame, update
 * moves the clocks forward, starts queued entries and retires finished mixes; apply then poses the
 * skeleton track by track, oldest mixing-out entry first and the current one last. Entries form
 * two linked lists: next_ and previous_ for what is queued, mixingFrom_ and mixingTo_ for what is
 * fading out. Changes are posted to queue_ and reach listeners in drain, which also recycles ended
 * entries, so pointers stay readable until then. Posting Start or End makes the next apply
 * recompute the timeline modes.
 */
#include "spine/AnimationState.h"

#include "spine/Animation.h"
#include "spine/AnimationStateData.h"
#include "spine/AttachmentTimeline.h"
#include "spine/BoneTimeline1.h"
#include "spine/Event.h"
#include "spine/Log.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"

#include <cmath>
#include <string>

namespace spine {

namespace {

// Per-timeline modes for mixing, computed whenever the entries change.
enum TimelineMode : int { Subsequent, First, HoldSubsequent, HoldFirst, HoldMix };

// Slot attachmentState values relative to the state's unkeyed counter.
constexpr int SetupLater = 1;
// Each apply raises unkeyedState_ by 2, which makes all marks of earlier applies stale without
// resetting the slots. With a base of 10, a touched slot holds 11 and a keyed one 12; the next
// base is 12, so both count as unmarked.
constexpr int Keyed = 2;

// Entries skipped by the mode pass (additive ones mixing out) keep whatever modes they had; none = First.
int modeOf(const std::vector<int>& modes, std::size_t timeline) {
    return timeline < modes.size() ? modes[timeline] : First;
}

} // namespace

// One shared instance with no timelines and duration 0: it poses nothing itself and only gives the
// previous entry something to mix out to. As a function-local static it lives until program exit,
// so entries can keep its address.
const Animation& AnimationState::emptyAnimation() {
    static const Animation empty("<empty>", {}, 0);
    return empty;
}

// Keeps a pointer to `data`, which must outlive this state. Only the first character of the
// version counts: a leading 0 to 3 sets legacy_, an empty version does not. The flag changes the
// completion test in queueEvents and the delay rules for queued entries.
AnimationState::AnimationState(const AnimationStateData& data) : data_(&data) {
    const std::string& version = data.skeletonData().version;
    legacy_ = !version.empty() && version[0] >= '0' && version[0] <= '3';
}

AnimationState::~AnimationState() = default;

// Returns null for an empty track as well as for an index outside the table. The pointer is good
// until the entry's End or Dispose has been delivered; after that the object may be reused for
// another animation.
TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)];
}

// Grows the table with null tracks up to `track`. A negative index would turn into a huge size
// here, so callers run validTrack first or pass an index already in use.
TrackEntry* AnimationState::expandToIndex(int track) {
    const auto i = static_cast<std::size_t>(track);
    if (i >= tracks_.size()) tracks_.resize(i + 1, nullptr);
    return tracks_[i];
}

bool AnimationState::validTrack(int track, const char* call) const {
    // The upper bound also limits how far a single call can make expandToIndex grow the table.
    if (track >= 0 && track < MaxTracks) return true;
    logError("spine: %s: %s: track %d is outside 0..%d", data_->skeletonData().name.c_str(), call, track,
             MaxTracks - 1);
    return false;
}

// Takes a recycled entry when there is one, otherwise allocates. entries_ owns each entry on the
// heap, so the raw pointers held elsewhere stay valid when that vector grows.
TrackEntry* AnimationState::newEntry(int track, const Animation& animation, bool loop, TrackEntry* last) {
    TrackEntry* entry;
    if (!freeEntries_.empty()) {
        entry = freeEntries_.back();
        freeEntries_.pop_back();
        entry->reset();
    } else {
        entries_.push_back(std::make_unique<TrackEntry>());
        entry = entries_.back().get();
    }
    entry->state_ = this;
    entry->trackIndex_ = track;
    entry->animation_ = &animation;
    entry->loop_ = loop;
    entry->animationEnd_ = animation.duration();
    // The mix length depends on the pair of animations, so `last` must be the entry this one will
    // really follow. Without a predecessor there is nothing to mix from and the length is 0.
    entry->mixDuration_ = last ? data_->getMix(last->animation_, &animation) : 0;
    return entry;
}

// Puts the entry back for reuse; entries_ still owns it. Drain calls this after Dispose is
// delivered, so listeners still see the animation. An entry must get here once per use, or
// newEntry would hand it out twice.
void AnimationState::free(TrackEntry* entry) {
    entry->listener = nullptr;
    entry->animation_ = nullptr;
    freeEntries_.push_back(entry);
}

void AnimationState::update(float delta) {
    delta *= timeScale_;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* current = tracks_[i];
        if (!current) continue;
        // What the last apply reached becomes the start of the next event window. Without an apply
        // in between, these values do not move.
        current->animationLast_ = current->nextAnimationLast_;
        current->trackLast_ = current->nextTrackLast_;
        float currentDelta = delta * current->timeScale_;

        // Time left over from the delay is played at once: with 0.1 of delay left and a step of
        // 0.25, delay_ becomes -0.15 and the track advances by 0.15. While delay remains, the
        // whole track is skipped.
        if (current->delay_ > 0) {
            current->delay_ -= currentDelta;
            if (current->delay_ > 0) continue;
            currentDelta = -current->delay_;
            current->delay_ = 0;
        }

        if (TrackEntry* next = current->next_) {
            // The switch is judged on the previous apply's track time; the overshoot carries into `next`.
            const float nextTime = current->trackLast_ - next->delay_;
            if (nextTime >= 0) {
                next->delay_ = 0;
                // Dividing by the time scale turns the overshoot from track time back into state
                // time. If the last apply was at 1.0, next->delay_ is 0.9, delta is 0.1 and both
                // scales are 1, `next` starts at 0.2. A scale of 0 adds nothing and avoids the
                // division.
                next->trackTime_ += current->timeScale_ == 0
                                        ? 0
                                        : (nextTime / current->timeScale_ + delta) * next->timeScale_;
                current->trackTime_ += currentDelta;
                setCurrent(static_cast<int>(i), next, true);
                // The `continue` below skips updateMixingFrom, so the mixes in the chain get this
                // step here, including the new one that setCurrent has just set to 0.
                for (TrackEntry* e = next; e->mixingFrom_; e = e->mixingFrom_) e->mixTime_ += delta;
                continue;
            }
        } else if (current->trackLast_ >= current->trackEnd_ && !current->mixingFrom_) {
            // trackLast_ is the time of the previous apply, so an entry is not removed before an
            // apply has seen it at or past trackEnd_.
            tracks_[i] = nullptr;
            post(EventType::End, current);
            clearNext(current);
            continue;
        }

        if (current->mixingFrom_ && updateMixingFrom(current, delta)) {
            // The whole mixing chain is done.
            TrackEntry* from = current->mixingFrom_;
            // updateMixingFrom may already have unlinked and ended the last entry, which leaves
            // null here. Entries still linked, such as held ones, get their End in the loop below.
            current->mixingFrom_ = nullptr;
            if (from) from->mixingTo_ = nullptr;
            while (from) {
                post(EventType::End, from);
                from = from->mixingFrom_;
            }
        }
        current->trackTime_ += currentDelta;
    }
    // Listeners run only after the loop, so one that calls setAnimation cannot resize tracks_ or
    // recycle an entry while it is being visited.
    drain();
}

// Advances the chain below `to`, oldest mix first. Returns true once this mix and all older ones
// have run their time; update then ends whatever is still linked.
bool AnimationState::updateMixingFrom(TrackEntry* to, float delta) {
    TrackEntry* from = to->mixingFrom_;
    if (!from) return true;
    const bool finished = updateMixingFrom(from, delta);

    from->animationLast_ = from->nextAnimationLast_;
    from->trackLast_ = from->nextTrackLast_;

    // mixTime_ > 0 keeps `from` for one more step even when mixDuration_ is 0: setCurrent leaves
    // 0, one update adds delta and the next one drops it. The apply in between runs `from` at mix
    // 1, which takes its pose back out.
    if (to->mixTime_ > 0 && to->mixTime_ >= to->mixDuration_) {
        // Only drop `from` once it contributed nothing or there was no mix at all.
        if (from->totalAlpha_ == 0 || to->mixDuration_ == 0) {
            to->mixingFrom_ = from->mixingFrom_;
            if (from->mixingFrom_) from->mixingFrom_->mixingTo_ = to;
            // applyMixingFrom scales the entry below `to` by to->interruptAlpha_. Taking over the
            // factor of `from` keeps the weight of the older entry unchanged when it moves up one
            // link.
            to->interruptAlpha_ = from->interruptAlpha_;
            post(EventType::End, from);
        }
        return finished;
    }

    // The outgoing animation runs at its own time scale, but the mix runs on the state's delta, so
    // slowing an entry does not lengthen the mix.
    from->trackTime_ += delta * from->timeScale_;
    to->mixTime_ += delta;
    return false;
}

// Poses the skeleton from track 0 upwards, each track on top of the ones below, and returns
// whether at least one track was applied. A track whose current entry is still delayed is left out
// entirely, along with anything mixing out under it.
bool AnimationState::apply(Skeleton& skeleton) {
    if (animationsChanged_) animationsChanged();

    bool applied = false;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* current = tracks_[i];
        if (!current || current->delay_ > 0) continue;
        applied = true;
        // Track 0 ignores the entry's own mixBlend_; higher tracks are layered on it with theirs.
        const MixBlend blend = i == 0 ? MixBlend::First : current->mixBlend_;

        float alpha = current->alpha_;
        // The outgoing chain is posed first, then the current entry goes over it with the returned
        // mix: 0.1 into a mix of 0.4 gives a quarter of alpha_.
        if (current->mixingFrom_) alpha *= applyMixingFrom(current, skeleton, blend);
        else if (current->trackTime_ >= current->trackEnd_ && !current->next_)
            alpha = 0; // last apply before removal puts the properties back

        bool attachments = alpha >= current->alphaAttachmentThreshold;
        const float animationLast = current->animationLast_, animationTime = current->animationTime();
        float applyTime = animationTime;
        std::vector<const Event*>* events = &events_;
        if (current->reverse_) {
            // Played in reverse, an animation of 2 seconds at time 0.5 is sampled at 1.5. No
            // events are collected from its timelines, but queueEvents can still post Complete,
            // because it gets the unreversed time.
            applyTime = current->animation_->duration() - applyTime;
            events = nullptr;
        }

        const auto& timelines = current->animation_->timelines();
        // At full alpha on track 0, or when adding, neither timeline modes nor remembered turn
        // directions are needed. Track 0 then also keys attachments, whatever
        // alphaAttachmentThreshold says.
        if ((i == 0 && alpha == 1) || blend == MixBlend::Add) {
            if (i == 0) attachments = true;
            for (const auto& timeline : timelines) {
                if (timeline->kind() == Timeline::Kind::Attachment)
                    applyAttachmentTimeline(*timeline, skeleton, applyTime, blend, attachments);
                else timeline->apply(skeleton, animationLast, applyTime, events, alpha, blend, MixDirection::In);
            }
        } else {
            const bool shortest = current->shortestRotation_;
            // The size of timelinesRotation_ serves as the flag: setCurrent empties it when an
            // entry starts mixing out, so the next apply chooses turn directions afresh. Each
            // timeline has two floats, hence the index ii * 2.
            const bool firstFrame = !shortest && current->timelinesRotation_.size() != timelines.size() * 2;
            if (firstFrame) current->timelinesRotation_.assign(timelines.size() * 2, 0.f);
            for (std::size_t ii = 0; ii < timelines.size(); ++ii) {
                const Timeline& timeline = *timelines[ii];
                // The first entry to key a property blends from the setup pose; a Subsequent one
                // blends onto what has been posed below it.
                const MixBlend timelineBlend = modeOf(current->timelineMode_, ii) == Subsequent ? blend
                                                                                                : MixBlend::Setup;
                if (!shortest && timeline.kind() == Timeline::Kind::Rotate)
                    applyRotateTimeline(timeline, skeleton, applyTime, alpha, timelineBlend,
                                        current->timelinesRotation_, ii * 2, firstFrame);
                else if (timeline.kind() == Timeline::Kind::Attachment)
                    applyAttachmentTimeline(timeline, skeleton, applyTime, blend, attachments);
                else timeline.apply(skeleton, animationLast, applyTime, events, alpha, timelineBlend, MixDirection::In);
            }
        }
        queueEvents(current, animationTime);
        // The buffer is shared by all entries, so it must be empty before the next one collects,
        // or that one would post these events as its own.
        events_.clear();
        // Stored apart from animationLast_ and trackLast_ until the next update, so applying the
        // state again before then covers the same time window.
        current->nextAnimationLast_ = animationTime;
        current->nextTrackLast_ = current->trackTime_;
    }

    // Slots an attachment timeline touched without keying go back to their setup attachment.
    const int setupState = unkeyedState_ + SetupLater;
    for (const auto& slot : skeleton.slots()) {
        if (slot->attachmentState != setupState) continue;
        const std::string& key = slot->data().attachmentName;
        slot->setAttachment(key.empty() ? nullptr : skeleton.getAttachment(slot->data().index, key));
    }
    unkeyedState_ += 2;

    drain();
    return applied;
}

// Poses the entries `to` is mixing from and returns how far its mix has come, from 0 to 1, for the
// caller to weight `to`. Requires a non-null to->mixingFrom_. The recursion comes first so that
// newer entries land on top of older ones.
float AnimationState::applyMixingFrom(TrackEntry* to, Skeleton& skeleton, MixBlend blend) {
    TrackEntry* from = to->mixingFrom_;
    if (from->mixingFrom_) applyMixingFrom(from, skeleton, blend);

    float mix;
    if (to->mixDuration_ == 0) {
        // Without a mix, alphaMix becomes 0, so `from` is applied with no weight, and on track 0
        // from the setup pose, which undoes what it had set.
        mix = 1;
        if (blend == MixBlend::First) blend = MixBlend::Setup;
    } else {
        mix = std::fmin(1.f, to->mixTime_ / to->mixDuration_);
        if (blend != MixBlend::First) blend = from->mixBlend_;
    }

    const bool attachments = mix < from->mixAttachmentThreshold;
    const bool drawOrder = mix < from->mixDrawOrderThreshold;
    const auto& timelines = from->animation_->timelines();
    // Held timelines keep full weight because `to` will cover them. At mix 0.25, a held `from`
    // ends up with 0.75 and `to` with 0.25. If `from` faded as well, it would keep only 0.75 *
    // 0.75 = 0.5625 and the setup pose would show through with 0.1875.
    const float alphaHold = from->alpha_ * to->interruptAlpha_, alphaMix = alphaHold * (1 - mix);
    const float animationLast = from->animationLast_, animationTime = from->animationTime();
    float applyTime = animationTime;
    std::vector<const Event*>* events = nullptr;
    if (from->reverse_) applyTime = from->animation_->duration() - applyTime;
    else if (mix < from->eventThreshold) events = &events_;

    if (blend == MixBlend::Add) {
        for (const auto& timeline : timelines)
            timeline->apply(skeleton, animationLast, applyTime, events, alphaMix, blend, MixDirection::Out);
    } else {
        const bool shortest = from->shortestRotation_;
        const bool firstFrame = !shortest && from->timelinesRotation_.size() != timelines.size() * 2;
        if (firstFrame) from->timelinesRotation_.assign(timelines.size() * 2, 0.f);
        // Summed anew in each apply and read by updateMixingFrom. A held timeline keeps the sum
        // above 0 after the mix time has run out, so `from` is not dropped while its pose is still
        // needed under `to`.
        from->totalAlpha_ = 0;
        for (std::size_t i = 0; i < timelines.size(); ++i) {
            const Timeline& timeline = *timelines[i];
            MixDirection direction = MixDirection::Out;
            MixBlend timelineBlend;
            float alpha;
            switch (modeOf(from->timelineMode_, i)) {
            case Subsequent:
                // Once the mix has passed mixDrawOrderThreshold, `from` no longer changes a draw
                // order that something below it already controls.
                if (!drawOrder && timeline.kind() == Timeline::Kind::DrawOrder) continue;
                timelineBlend = blend;
                alpha = alphaMix;
                break;
            case First:
                timelineBlend = MixBlend::Setup;
                alpha = alphaMix;
                break;
            case HoldSubsequent:
                timelineBlend = blend;
                alpha = alphaHold;
                break;
            case HoldFirst:
                timelineBlend = MixBlend::Setup;
                alpha = alphaHold;
                break;
            default: {
                // Held at full weight until the entry in timelineHoldMix_ begins to mix in, then
                // faded with it: 0.3 into a mix of 0.4 leaves 0.25. The floor at 0 covers a mix
                // time past its end. computeHold only stores entries with a mix duration above 0.
                timelineBlend = MixBlend::Setup;
                const TrackEntry* holdMix = from->timelineHoldMix_[i];
                alpha = alphaHold * std::fmax(0.f, 1 - holdMix->mixTime_ / holdMix->mixDuration_);
                break;
            }
            }
            from->totalAlpha_ += alpha;

            if (!shortest && timeline.kind() == Timeline::Kind::Rotate) {
                applyRotateTimeline(timeline, skeleton, applyTime, alpha, timelineBlend, from->timelinesRotation_,
                                    i * 2, firstFrame);
            } else if (timeline.kind() == Timeline::Kind::Attachment) {
                applyAttachmentTimeline(timeline, skeleton, applyTime, timelineBlend,
                                        attachments && alpha >= from->alphaAttachmentThreshold);
            } else {
                if (drawOrder && timeline.kind() == Timeline::Kind::DrawOrder && timelineBlend == MixBlend::Setup)
                    direction = MixDirection::In;
                timeline.apply(skeleton, animationLast, applyTime, events, alpha, timelineBlend, direction);
            }
        }
    }

    // With no mix duration `from` is applied just to be undone, so it posts neither events nor
    // Complete.
    if (to->mixDuration_ > 0) queueEvents(from, animationTime);
    events_.clear();
    from->nextAnimationLast_ = animationTime;
    from->nextTrackLast_ = from->trackTime_;
    return mix;
}

// An empty key means the slot shows nothing. The attachment is set in either case; `attachments`
// only decides whether it is marked as keyed and so survives the end of apply.
void AnimationState::setSlotAttachment(Skeleton& skeleton, int slotIndex, const std::string& key, bool attachments) {
    Slot& slot = *skeleton.slots()[static_cast<std::size_t>(slotIndex)];
    slot.setAttachment(key.empty() ? nullptr : skeleton.getAttachment(slotIndex, key));
    if (attachments) slot.attachmentState = unkeyedState_ + Keyed;
}

void AnimationState::applyAttachmentTimeline(const Timeline& timeline, Skeleton& skeleton, float time, MixBlend blend,
                                             bool attachments) {
    // The cast is unchecked, so callers must have tested for Kind::Attachment.
    const auto& at = static_cast<const AttachmentTimeline&>(timeline);
    Slot& slot = *skeleton.slots()[static_cast<std::size_t>(at.slotIndex())];
    if (!slot.bone().isActive()) return;
    if (time < at.frames()[0]) {
        // Before the first key, the setup attachment applies only if this entry is the base for
        // the slot. With other blends, whatever lower tracks have set stays.
        if (blend == MixBlend::Setup || blend == MixBlend::First)
            setSlotAttachment(skeleton, at.slotIndex(), slot.data().attachmentName, attachments);
    } else {
        setSlotAttachment(skeleton, at.slotIndex(), at.attachmentKey(at.search(time)), attachments);
    }
    // Touched but not keyed: restore setup at the end of apply unless something keys it.
    if (slot.attachmentState <= unkeyedState_) slot.attachmentState = unkeyedState_ + SetupLater;
}

// Mixes a rotation while remembering in rotations[i] how far and which way the bone is turning, so
// a mix keeps its direction from frame to frame. The timeline must be of Kind::Rotate, and
// `rotations` needs two floats at `i`.
void AnimationState::applyRotateTimeline(const Timeline& timeline, Skeleton& skeleton, float time, float alpha,
                                         MixBlend blend, std::vector<float>& rotations, std::size_t i,
                                         bool firstFrame) {
    if (firstFrame) rotations[i] = 0;
    // At full weight there is no path to choose, so the timeline sets the pose directly.
    if (alpha == 1) {
        timeline.apply(skeleton, 0, time, nullptr, 1, blend, MixDirection::In);
        return;
    }
    const auto& rt = static_cast<const BoneTimeline1&>(timeline);
    Bone& bone = *skeleton.bones()[static_cast<std::size_t>(rt.boneIndex())];
    if (!bone.isActive()) return;

    float r1, r2;
    if (time < rt.frames()[0]) {
        if (blend == MixBlend::Setup) {
            bone.rotation = bone.data().rotation;
            return;
        }
        // Before the first key, First eases the current rotation towards setup by alpha, while the
        // remaining blends leave the bone alone.
        if (blend != MixBlend::First) return;
        r1 = bone.rotation;
        r2 = bone.data().rotation;
    } else {
        r1 = blend == MixBlend::Setup ? bone.data().rotation : bone.rotation;
        // Keyed values are offsets from the setup rotation, so it is added to get the target.
        r2 = bone.data().rotation + rt.valueAt(time);
    }

    // Shortest way on the first frame of the mix; afterwards keep turning the same way: the total turn is the
    // candidate (diff + k*360) nearest the previous total, so crossing +-180 does not flip direction.
    float diff = r2 - r1;
    // Brings the difference into the range above -180 up to and including 180: 350 becomes -10,
    // and -180 becomes 180.
    diff -= std::ceil(diff / 360 - 0.5f) * 360;
    float total;
    if (firstFrame) {
        total = diff;
    } else {
        const float lastTotal = rotations[i];
        // With a previous total of 170 and a target now at 185, diff is -175; (170 + 175) / 360
        // rounds to 1 and the total is 185, so the bone keeps turning the same way instead of
        // jumping back.
        total = diff + std::round((lastTotal - diff) / 360) * 360;
    }
    rotations[i] = total;
    rotations[i + 1] = diff;
    bone.rotation = r1 + total * alpha;
}

// Posts the events the timelines put in events_, with Complete in its proper place among them. For
// a loop of length 1 going from 0.9 to 1.1, an event at 0.95 comes first, then Complete, then one
// at 0.05. Needs trackLast_ as it was before this apply.
void AnimationState::queueEvents(TrackEntry* entry, float animationTime) {
    const float start = entry->animationStart_, end = entry->animationEnd_;
    const float duration = end - start;
    // With a duration of 0 this is NaN. Comparisons with it are false, so the first loop never
    // stops early and events go out ahead of Complete.
    const float trackLastWrapped = std::fmod(entry->trackLast_, duration);

    // Events before the loop wrap (or the end), then complete, then events after the wrap.
    std::size_t i = 0;
    const std::size_t n = events_.size();
    for (; i < n; ++i) {
        const Event* e = events_[i];
        if (e->time() < trackLastWrapped) break;
        if (e->time() > end) continue;
        post(EventType::Event, entry, e);
    }

    bool complete;
    if (entry->loop_) {
        if (duration == 0) {
            complete = true;
        } else if (legacy_) {
            complete = trackLastWrapped > std::fmod(entry->trackTime_, duration); // 3.x: the time wrapped
        } else {
            const float cycles = std::floor(entry->trackTime_ / duration);
            // Counts whole loops, so a step from 0.3 to 1.5 in a loop of length 1 completes, which
            // the wrap test above does not report. cycles > 0 keeps the first apply quiet, where a
            // trackLast_ of -1 gives a floor below 0.
            complete = cycles > 0 && cycles > std::floor(entry->trackLast_ / duration);
        }
    } else {
        // True just for the apply that reaches the end, so a finished entry held on its last frame
        // does not complete again.
        complete = animationTime >= end && entry->animationLast_ < end;
    }
    if (complete) post(EventType::Complete, entry);

    for (; i < n; ++i) {
        const Event* e = events_[i];
        if (e->time() < start) continue;
        post(EventType::Event, entry, e);
    }
}

void AnimationState::clearTracks() {
    const bool wasDraining = draining_;
    draining_ = true; // one drain at the end
    for (std::size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
    // Emptied before drain, so an animation that a listener starts in response to End goes into
    // the fresh table and is not wiped.
    tracks_.clear();
    draining_ = wasDraining;
    drain();
}

// Ends the current entry and everything mixing out under it, and disposes of what was queued. The
// skeleton is not touched and keeps its last pose.
void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    TrackEntry* current = tracks_[static_cast<std::size_t>(track)];
    if (!current) return;
    post(EventType::End, current);
    clearNext(current);
    TrackEntry* entry = current;
    while (TrackEntry* from = entry->mixingFrom_) {
        post(EventType::End, from);
        entry->mixingFrom_ = nullptr;
        entry->mixingTo_ = nullptr;
        entry = from;
    }
    tracks_[static_cast<std::size_t>(track)] = nullptr;
    drain();
}

// Queued entries never started, so they get Dispose without End. Post only queues them, which is
// why next_ can still be followed afterwards.
void AnimationState::clearNext(TrackEntry* entry) {
    for (TrackEntry* next = entry->next_; next; next = next->next_) post(EventType::Dispose, next);
    entry->next_ = nullptr;
}

// Makes `entry` current and links the old one below it as mixing out. Interrupt is queued ahead of
// Start, so listeners hear about the old entry first. The caller must drain.
void AnimationState::setCurrent(int track, TrackEntry* entry, bool interrupt) {
    TrackEntry* from = expandToIndex(track);
    tracks_[static_cast<std::size_t>(track)] = entry;
    entry->previous_ = nullptr;
    if (from) {
        if (interrupt) post(EventType::Interrupt, from);
        entry->mixingFrom_ = from;
        from->mixingTo_ = entry;
        entry->mixTime_ = 0;
        // Interrupting an unfinished mix: the new mix starts from the part of `from` that was showing.
        if (from->mixingFrom_ && from->mixDuration_ > 0)
            entry->interruptAlpha_ *= std::fmin(1.f, from->mixTime_ / from->mixDuration_);
        from->timelinesRotation_.clear();
    }
    post(EventType::Start, entry);
}

TrackEntry* AnimationState::setAnimation(int track, std::string_view animationName, bool loop) {
    const Animation* animation = data_->skeletonData().findAnimation(animationName);
    if (!animation) {
        logError("spine: %s: setAnimation: animation not found: %s", data_->skeletonData().name.c_str(),
                 std::string(animationName).c_str());
        return nullptr;
    }
    return setAnimation(track, animation, loop);
}

TrackEntry* AnimationState::setAnimation(int track, const Animation* animation, bool loop) {
    if (!animation || !validTrack(track, "setAnimation")) return nullptr;
    bool interrupt = true;
    TrackEntry* current = expandToIndex(track);
    if (current) {
        if (current->nextTrackLast_ == -1) {
            // Never applied: drop it and mix from what it was mixing from.
            tracks_[static_cast<std::size_t>(track)] = current->mixingFrom_;
            post(EventType::Interrupt, current);
            post(EventType::End, current);
            clearNext(current);
            // `current` is recycled only in drain, so it can still be read here. The older entry
            // becomes the mix source, and newEntry looks up the mix duration for it. It got its
            // Interrupt when `current` replaced it, so none is posted again.
            current = current->mixingFrom_;
            interrupt = false;
        } else {
            clearNext(current);
        }
    }
    TrackEntry* entry = newEntry(track, *animation, loop, current);
    setCurrent(track, entry, interrupt);
    // Start goes out before the caller has the pointer, so a listener set on the returned entry
    // misses it, unless this call was itself made from a listener.
    drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int track, std::string_view animationName, bool loop, float delay) {
    const Animation* animation = data_->skeletonData().findAnimation(animationName);
    if (!animation) {
        logError("spine: %s: addAnimation: animation not found: %s", data_->skeletonData().name.c_str(),
                 std::string(animationName).c_str());
        return nullptr;
    }
    return addAnimation(track, animation, loop, delay);
}

// Appends to the end of the track's queue. On an empty track the entry becomes current at once and
// `delay` postpones its start; otherwise `delay` is a point on the previous entry's track time,
// which update compares with trackLast_.
TrackEntry* AnimationState::addAnimation(int track, const Animation* animation, bool loop, float delay) {
    if (!animation || !validTrack(track, "addAnimation")) return nullptr;
    TrackEntry* last = expandToIndex(track);
    if (last)
        while (last->next_) last = last->next_;
    TrackEntry* entry = newEntry(track, *animation, loop, last);
    if (!last) {
        setCurrent(track, entry, true);
        drain();
    } else {
        last->next_ = entry;
        entry->previous_ = last;
        // Zero or less counts back from the end of the previous entry: with trackComplete() at 2
        // and a mix of 0.3, a delay of 0 becomes 1.7, so the mix ends just as that animation
        // completes.
        if (delay <= 0) {
            const float span = last->animationEnd_ - last->animationStart_;
            if (legacy_ && span == 0) delay = last->trackTime_; // 3.x: after a 0-length entry, start when it was added
            else delay += last->trackComplete() - entry->mixDuration_;
        }
    }
    entry->delay_ = delay;
    return entry;
}

TrackEntry* AnimationState::setEmptyAnimation(int track, float mixDuration) {
    TrackEntry* entry = setAnimation(track, &emptyAnimation(), false);
    if (!entry) return nullptr;
    entry->mixDuration_ = mixDuration;
    // Ending the track together with the mix lets update remove the empty entry once the old
    // animation has faded out.
    entry->trackEnd_ = mixDuration;
    return entry;
}

TrackEntry* AnimationState::addEmptyAnimation(int track, float mixDuration, float delay) {
    // 3.x subtracted the mix first and let addAnimation subtract the data's mix as well.
    const bool legacyDelay = legacy_ && delay <= 0;
    // With a completion at 1, a data mix of 0.1, mixDuration 0.2 and delay 0, the legacy path
    // gives 1 - 0.2 - 0.1 = 0.7. The other path gets 0.9 from addAnimation and corrects it to 0.8,
    // so the fade ends at 1.
    if (legacyDelay) delay -= mixDuration;
    TrackEntry* entry = addAnimation(track, &emptyAnimation(), false, delay);
    if (!entry) return nullptr;
    // Keep the mix-out ending where addAnimation's own mix would have ended.
    if (delay <= 0 && !legacyDelay) entry->delay_ += entry->mixDuration_ - mixDuration;
    entry->mixDuration_ = mixDuration;
    entry->trackEnd_ = mixDuration;
    return entry;
}

void AnimationState::setEmptyAnimations(float mixDuration) {
    const bool wasDraining = draining_;
    // Holds back delivery so that listeners cannot change tracks_ during the loop; everything goes
    // out in one drain afterwards.
    draining_ = true;
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i]) setEmptyAnimation(static_cast<int>(i), mixDuration);
    draining_ = wasDraining;
    drain();
}

void AnimationState::animationsChanged() {
    animationsChanged_ = false;
    // One set serves all tracks. Entries are visited in the order apply poses them, lowest track
    // and oldest mix first, so an id already present means something underneath sets that
    // property.
    propertyIds_.clear();
    for (TrackEntry* entry : tracks_) {
        if (!entry) continue;
        while (entry->mixingFrom_) entry = entry->mixingFrom_;
        do {
            if (!entry->mixingTo_ || entry->mixBlend_ != MixBlend::Add) computeHold(entry);
            entry = entry->mixingTo_;
        } while (entry);
    }
}

// Decides for each timeline whether it starts from setup or builds on a lower entry, and whether
// it fades or holds during the mix. The result depends on the ids that earlier calls left in
// propertyIds_, so the calls must follow the order in animationsChanged.
void AnimationState::computeHold(TrackEntry* entry) {
    const TrackEntry* to = entry->mixingTo_;
    const auto& timelines = entry->animation_->timelines();
    const std::size_t n = timelines.size();
    entry->timelineMode_.assign(n, Subsequent);
    entry->timelineHoldMix_.assign(n, nullptr);

    auto addAll = [this](const std::vector<PropertyId>& ids) {
        bool added = false;
        // `|=` does not short-circuit, so each id is registered even after one has proved new.
        for (PropertyId id : ids) added |= propertyIds_.insert(id).second;
        return added;
    };

    if (to && to->holdPrevious_) {
        for (std::size_t i = 0; i < n; ++i)
            entry->timelineMode_[i] = addAll(timelines[i]->propertyIds()) ? HoldFirst : HoldSubsequent;
        return;
    }

    for (std::size_t i = 0; i < n; ++i) {
        const Timeline& timeline = *timelines[i];
        const auto& ids = timeline.propertyIds();
        const Timeline::Kind kind = timeline.kind();
        if (!addAll(ids)) {
            entry->timelineMode_[i] = Subsequent;
        } else if (!to || kind == Timeline::Kind::Attachment || kind == Timeline::Kind::DrawOrder ||
                   kind == Timeline::Kind::Event || !to->animation_->hasTimeline(ids)) {
            // Nothing above replaces this value, or its kind is not blended by holding, so it
            // simply fades out.
            entry->timelineMode_[i] = First;
        } else {
            entry->timelineMode_[i] = HoldFirst;
            // Finds the first later entry that does not key the property. If A and B key a bone in
            // a chain A, B, C and C does not, A holds through B's mix and fades with C's. If all
            // later entries key it, or C has no mix duration, HoldFirst stays.
            for (TrackEntry* next = to->mixingTo_; next; next = next->mixingTo_) {
                if (next->animation_->hasTimeline(ids)) continue;
                if (next->mixDuration_ > 0) {
                    entry->timelineMode_[i] = HoldMix;
                    entry->timelineHoldMix_[i] = next;
                }
                break;
            }
        }
    }
}

// Only records the event; nothing is delivered or freed here. Start and End alter the mixing
// chains, so they also make the timeline modes out of date.
void AnimationState::post(EventType type, TrackEntry* entry, const Event* event) {
    if (type == EventType::Start || type == EventType::End) animationsChanged_ = true;
    queue_.push_back({type, entry, event});
}

void AnimationState::drain() {
    if (draining_) return; // an outer drain delivers these in order
    draining_ = true;
    // Listeners may queue more; index-based so appended items are delivered in this pass.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        // Copied because a listener may post more events, and growing queue_ would leave a
        // reference dangling.
        const Queued q = queue_[i];
        TrackEntry& entry = *q.entry;
        auto deliver = [&](EventType type) {
            if (entry.listener) entry.listener(*this, type, entry, q.event);
            if (listener_) listener_(*this, type, entry, q.event);
        };
        switch (q.type) {
        // End delivers Dispose too and then frees the entry, so code must post either End or
        // Dispose for an entry, not both.
        case EventType::End:
            deliver(EventType::End);
            deliver(EventType::Dispose);
            free(&entry);
            break;
        case EventType::Dispose:
            deliver(EventType::Dispose);
            free(&entry);
            break;
        default:
            deliver(q.type);
            break;
        }
    }
    queue_.clear();
    draining_ = false;
}

} // namespace spine
