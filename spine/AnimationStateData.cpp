/*
 * Keeps crossfade seconds in a map keyed by ordered pairs of animation pointers; the by-name
 * setter resolves both names, then stores through the pointer overload.
 */
#include "spine/AnimationStateData.h"

#include "spine/Animation.h"
#include "spine/Log.h"
#include "spine/SkeletonData.h"

#include <string>

namespace spine {

void AnimationStateData::setMix(const Animation* from, const Animation* to, float seconds) {
    if (!from || !to) return;
    // Setting the same pair again overwrites its value; the reverse direction is a separate key.
    mixes_[{from, to}] = seconds;
}

bool AnimationStateData::setMix(std::string_view from, std::string_view to, float seconds) {
    const Animation* a = skeletonData_->findAnimation(from);
    const Animation* b = skeletonData_->findAnimation(to);
    if (!a || !b) {
        // When both names are missing, the message names only `from`.
        logError("spine: %s: setMix: animation not found: %s", skeletonData_->name.c_str(),
                 std::string(a ? to : from).c_str());
        return false;
    }
    setMix(a, b, seconds);
    return true;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    auto it = mixes_.find({from, to});
    return it != mixes_.end() ? it->second : defaultMix_;
}

} // namespace spine
