#pragma once

#include "spine/ConstraintData.h"

namespace spine {

struct BoneData;

/// A damped spring on some properties of one bone, stepped at 1/fps of skeleton time.
struct PhysicsConstraintData : ConstraintData {
    using ConstraintData::ConstraintData;

    BoneData* bone = nullptr;
    float x = 0, y = 0, rotate = 0, scaleX = 0, shearX = 0; ///< 0 = property not simulated.
    float limit = 5000;                                     ///< Skeleton units per second.
    float step = 1.f / 60;                                  ///< Seconds per simulation step.
    float inertia = 1, strength = 100, damping = 1, massInverse = 1, wind = 0, gravity = 0, mix = 1;
    bool inertiaGlobal = false, strengthGlobal = false, dampingGlobal = false, massGlobal = false, windGlobal = false,
         gravityGlobal = false, mixGlobal = false;
};

} // namespace spine
