#pragma once

#include "spine/Color.h"
#include "spine/Enums.h"

#include <string>

namespace spine {

struct BoneData;

/// Setup state of one slot. Owned by SkeletonData; index = setup draw-order position.
struct SlotData {
    SlotData(int index_, std::string name_, BoneData* bone_) : index(index_), name(std::move(name_)), boneData(bone_) {}

    int index;
    std::string name;
    BoneData* boneData;
    Color color;
    Color darkColor{0, 0, 0, 1}; ///< Meaningful only when hasDarkColor; alpha is always 1.
    bool hasDarkColor = false;
    /// Skin key of the setup attachment; empty = none.
    std::string attachmentName;
    BlendMode blendMode = BlendMode::Normal;
    bool visible = true;
};

} // namespace spine
