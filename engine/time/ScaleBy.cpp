/*
 * Reuses the interpolation of ScaleTo: at each start the end scale is recomputed as the scale
 * found then times the factors, replacing the end that create passed on.
 */
#include "engine/time/ScaleBy.h"

#include "engine/scene/Node.h"

namespace stage {

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    ScaleBy* a = createWithInit<ScaleBy>(duration, factorX, factorY);
    if (a) {
        a->factorX_ = factorX;
        a->factorY_ = factorY;
    }
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first, as it reads the start scale used below.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

Action* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

} // namespace stage
