#pragma once
#include "content/SkeletonBuilder.h"

#include <utility>

namespace content {

/// Where level n (1 ... 15) stands on a level map, in the map skeleton's units (origin bottom-left, y up).
std::pair<double, double> levelStop(int n);

/// The open mouth of the teeth close-up with its spots.
SkeletonBuilder buildTeethRepair();

} // namespace content
