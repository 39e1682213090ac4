/*
 * Expresses an absolute move as a MoveBy whose delta is found at start.
 */
#include "engine/time/MoveTo.h"

#include "engine/scene/Node.h"

namespace stage {

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createWithInit<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return MoveBy::init(duration, Vec2{});
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_ from the base call: going from (10, 0) to (30, 5) gives (20, 5).
    delta_ = end_ - start_;
}

Action* MoveTo::clone() const { return create(duration_, end_); }

} // namespace stage
