#pragma once

#include <map>
#include <string_view>
#include <utility>

namespace spine {

class Animation;
class SkeletonData;

/// Crossfade durations between pairs of animations, shared by any number of AnimationStates.
class AnimationStateData {
  public:
    /// `skeletonData` is kept by reference (for name lookups) and must outlive this object.
    explicit AnimationStateData(const SkeletonData& skeletonData) : skeletonData_(&skeletonData) {}

    const SkeletonData& skeletonData() const { return *skeletonData_; }

    /// Seconds used for pairs without their own mix. Default 0 (no crossfade).
    float defaultMix() const { return defaultMix_; }
    void setDefaultMix(float seconds) { defaultMix_ = seconds; }

    /// Mix from `from` to `to` (directional). Null animations are ignored.
    void setMix(const Animation* from, const Animation* to, float seconds);
    /// By name; logs and returns false when either animation does not exist.
    bool setMix(std::string_view from, std::string_view to, float seconds);
    /// The pair's mix, or defaultMix().
    float getMix(const Animation* from, const Animation* to) const;
    void clear() { mixes_.clear(); }

  private:
    const SkeletonData* skeletonData_;
    float defaultMix_ = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

} // namespace spine
