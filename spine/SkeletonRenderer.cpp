#include "spine/SkeletonRenderer.h"

#include "spine/Skeleton.h"

namespace spine {

const std::vector<DrawBatch>& SkeletonRenderer::render(const Skeleton&) {
    batches_.clear();
    return batches_;
}

} // namespace spine
