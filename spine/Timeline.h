#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace spine {

class Skeleton;
class Event;

/// How a timeline combines its value with the pose it is applied to.
/// Setup: from the setup pose. First: from the current pose; before the first key it fades toward setup.
/// Replace: like First, but before the first key nothing changes. Add: adds the keyed offset to the current
/// pose.
enum class MixBlend { Setup, First, Replace, Add };

/// In while an animation is applied or mixed in, Out while it is mixed out. Only instant timelines
/// (attachment, draw order, inherit, IK flags) and scale sign handling look at it.
enum class MixDirection { In, Out };

/// What a timeline animates, for telling which timelines of several animations key the same thing.
// clang-format off
enum class Property : uint8_t {
    Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY, Inherit,
    Rgb, Alpha, Rgb2, Attachment, Deform, Event, DrawOrder,
    IkConstraint, TransformConstraint, PathConstraintPosition, PathConstraintSpacing, PathConstraintMix,
    PhysicsInertia, PhysicsStrength, PhysicsDamping, PhysicsMass, PhysicsWind, PhysicsGravity, PhysicsMix,
    PhysicsReset, Sequence
};
// clang-format on

/// A property and the bone, slot or constraint it belongs to (plus, for deform/sequence, the attachment).
using PropertyId = uint64_t;
PropertyId makePropertyId(Property property, uint32_t index, uint64_t extra = 0);

/// Keys of one property of an animation, stored flat: `frameEntries()` floats per key, the key time first.
/// Timelines are immutable after loading and shared by every skeleton that plays the animation.
class Timeline {
  public:
    /// The few kinds AnimationState treats specially.
    enum class Kind { Other, Rotate, Attachment, DrawOrder, Event };

    Timeline(Kind kind, std::size_t frameCount, std::size_t frameEntries, std::vector<PropertyId> propertyIds);
    virtual ~Timeline() = default;
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    /// Poses `skeleton` at `time` (seconds of animation time). `lastTime` is the time of the previous apply
    /// (-1 before the first one); only event timelines use it, firing keys in (lastTime, time] into `events`
    /// (null = collect nothing). `alpha` in 0..1 weighs the result against the blend's base value.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
                       MixBlend blend, MixDirection direction) const = 0;

    Kind kind() const { return kind_; }
    std::size_t frameEntries() const { return frameEntries_; }
    std::size_t frameCount() const { return frames_.size() / frameEntries_; }
    const std::vector<float>& frames() const { return frames_; }
    /// Time of the last key in seconds.
    float duration() const { return frames_.empty() ? 0 : frames_[frames_.size() - frameEntries_]; }
    const std::vector<PropertyId>& propertyIds() const { return propertyIds_; }

    /// Index (in floats) of the last key whose time is <= `time`; 0 when `time` precedes every key.
    std::size_t search(float time) const {
        const std::size_t n = frames_.size(), e = frameEntries_;
        const float* f = frames_.data();
        if (n <= 16 * e) {
            // Few keys: a linear scan beats a binary search.
            for (std::size_t i = e; i < n; i += e)
                if (f[i] > time) return i - e;
            return n - e;
        }
        // Keys [lo, hi) by number: the first whose time is > `time` is in (lo, hi].
        std::size_t lo = 0, hi = n / e;
        while (hi - lo > 1) {
            const std::size_t mid = (lo + hi) / 2;
            if (f[mid * e] > time) hi = mid;
            else lo = mid;
        }
        return lo * e;
    }

    /// Calls `f(key)` for every key (by number) with lastTime < key time <= time, in key order. When the time
    /// wrapped (lastTime > time) the keys after lastTime come first, then those from the start up to time.
    /// For single-entry frame layouts (events, resets).
    template <class F> void forEachCrossedKey(float lastTime, float time, F&& f) const {
        const std::size_t n = frames_.size();
        if (n == 0) return;
        std::size_t i = 0;
        if (lastTime > time) {
            for (; i < n; ++i)
                if (frames_[i] > lastTime) f(i);
            lastTime = -1;
            i = 0;
        }
        while (i < n && frames_[i] <= lastTime) ++i;
        for (; i < n && frames_[i] <= time; ++i) f(i);
    }

  protected:
    std::vector<float> frames_;

  private:
    Kind kind_;
    std::size_t frameEntries_;
    std::vector<PropertyId> propertyIds_;
};

} // namespace spine
