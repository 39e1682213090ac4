#pragma once

#include "spine/ConstraintData.h"
#include "spine/Enums.h"

#include <vector>

namespace spine {

struct BoneData;
struct SlotData;

/// Places bones along the path attachment of a target slot.
struct PathConstraintData : ConstraintData {
    using ConstraintData::ConstraintData;

    std::vector<BoneData*> bones;
    SlotData* target = nullptr;
    PositionMode positionMode = PositionMode::Percent;
    SpacingMode spacingMode = SpacingMode::Length;
    RotateMode rotateMode = RotateMode::Tangent;
    float offsetRotation = 0;
    float position = 0, spacing = 0; ///< Scaled only in the fixed/length modes.
    float mixRotate = 1, mixX = 1, mixY = 1;
};

} // namespace spine
