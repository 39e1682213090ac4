#pragma once
#include "content/ContentRequirements.h"
#include "content/SkeletonBuilder.h"

namespace content {

/// The skeleton of one tool, food or toy, built for its requirement (a "targetBone" only where required).
SkeletonBuilder buildPropSkeleton(const SkeletonRequirement& req);

} // namespace content
