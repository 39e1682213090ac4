#pragma once

#include "spine/DrawBatch.h"
#include "spine/SkeletonClipping.h"

#include <cstddef>
#include <vector>

namespace spine {

class Skeleton;

/// Turns a posed skeleton into draw batches: walks the draw order, computes world vertices of region and
/// mesh attachments, applies clipping, colours each vertex with skeleton × slot × attachment colour and
/// merges consecutive draws with the same texture, blend mode and pma flag. Skips slots whose bone is
/// inactive or whose alpha (slot or attachment) is 0. Reusable: keeps its buffers between calls, so a
/// skeleton drawn frame after frame allocates nothing once they have grown.
class SkeletonRenderer {
  public:
    /// The batches for the skeleton's current world transforms (call updateWorldTransform first). The
    /// returned vector is valid until the next call.
    const std::vector<DrawBatch>& render(const Skeleton& skeleton);

  private:
    DrawBatch& batchFor(void* texture, BlendMode blend, bool pma);
    DrawBatch& startBatch(void* texture, BlendMode blend, bool pma);
    std::vector<DrawBatch> batches_;
    std::vector<DrawBatch> spare_; // batches of earlier frames, buffers kept
    struct Fill {
        size_t vertices = 0, indices = 0; // written so far this frame
    };
    std::vector<Fill> fills_; // one per batch in batches_
    size_t used_ = 0;
    SkeletonClipping clipper_;
    std::vector<float> world_;
};

} // namespace spine
