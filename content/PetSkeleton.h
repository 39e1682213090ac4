#pragma once
#include "content/SkeletonBuilder.h"

#include <string>
#include <vector>

namespace content {

/// Where a numbered spot sits on the pet, in skeleton units (feet on y = 0, y up).
struct PetSpot {
    std::string name;
    double x, y;
};

/// Every numbered spot of the pet skeleton with its place.
const std::vector<PetSpot>& petSpotPlaces();

/// The complete pet skeleton with every skin, spot and animation.
SkeletonBuilder buildPetSkeleton();

} // namespace content
