#pragma once

#include "spine/ConstraintData.h"

#include <vector>

namespace spine {

struct BoneData;

/// Moves, rotates, scales and shears bones toward (or, relative, by) a target bone.
struct TransformConstraintData : ConstraintData {
    using ConstraintData::ConstraintData;

    std::vector<BoneData*> bones;
    BoneData* target = nullptr;
    float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool relative = false, local = false;
};

} // namespace spine
