#pragma once
#include "content/PackWriter.h"

#include <utility>

namespace content {

/// The drawing of x-ray bone k (1 ... 7): its length and knob size in pixels and its angle in degrees.
struct BoneShape {
    double length, knob, angle;
};
BoneShape boneShape(int k);

/// Where bone k snaps in the puzzle's own coordinates (the board picture stands at (0, 150)).
std::pair<double, double> bonePlace(int k);

} // namespace content
