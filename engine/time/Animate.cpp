#include "engine/time/Animate.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace stage {

Animate* Animate::create(Animation* animation) { return createWithInit<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) {
        logError("Animate::create: null animation");
        return false;
    }
    animation_ = animation;
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!target_ || frames.empty()) return;
    long n = static_cast<long>(frames.size());
    long total = n * static_cast<long>(animation_->getLoops());
    // Frame k of the whole run starts at k / total; a little slack keeps float steps from showing a
    // frame one tick late.
    long k = static_cast<long>(std::floor(static_cast<double>(t) * total + 1e-4));
    if (k >= total) k = total - 1;
    if (k < 0) k = 0;
    if (k == shown_) return;
    shown_ = k;
    target_->setAnimationFrame(frames[static_cast<std::size_t>(k % n)], static_cast<int>(k % n));
}

Action* Animate::clone() const { return create(animation_.get()); }

} // namespace stage
