#pragma once

#include "spine/ConstraintData.h"

#include <vector>

namespace spine {

struct BoneData;

/// Points one bone, or a parent and child pair, at a target bone.
struct IkConstraintData : ConstraintData {
    using ConstraintData::ConstraintData;

    std::vector<BoneData*> bones; ///< 1 or 2, parent first.
    BoneData* target = nullptr;
    int bendDirection = 1; ///< +1 or -1.
    bool compress = false, stretch = false, uniform = false;
    float mix = 1;
    float softness = 0; ///< Skeleton units.
};

} // namespace spine
