/*
 * Blends the target's colour from the one it has at start to a fixed end colour, one channel at a
 * time.
 */
#include "engine/time/TintTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace stage {

TintTo* TintTo::create(float duration, const Color3B& color) { return createWithInit<TintTo>(duration, color); }

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    // Going from 0 to 255, t = 0.5 gives 127.5, rounded to 128. The clamp keeps a fraction outside
    // 0 to 1 from wrapping the byte.
    auto mix = [t](uint8_t a, uint8_t b) {
        float v = std::round(a + (b - a) * t);
        return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    };
    target_->setColor({mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b)});
}

Action* TintTo::clone() const { return create(duration_, end_); }

} // namespace stage
