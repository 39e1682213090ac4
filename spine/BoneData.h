#pragma once

#include "spine/Color.h"
#include "spine/Enums.h"

#include <string>

namespace spine {

/// Setup pose of one bone. Owned by SkeletonData; lengths in skeleton units (already multiplied by the
/// loader scale), angles in degrees counter-clockwise.
struct BoneData {
    BoneData(int index_, std::string name_, BoneData* parent_)
        : index(index_), name(std::move(name_)), parent(parent_) {}

    int index;
    std::string name;
    BoneData* parent; ///< Null for the root.
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    Inherit inherit = Inherit::Normal;
    /// Active only while the current skin lists this bone (or a descendant).
    bool skinRequired = false;
    Color color{0.61f, 0.61f, 0.61f, 1}; ///< Editor colour only.
    std::string icon;
    bool visible = true;
};

} // namespace spine
