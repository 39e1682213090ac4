#pragma once

#include "engine/render/TriangleBatch.h"

#include "spine/SkeletonRenderer.h"

#include <set>
#include <string>
#include <vector>

namespace spine {
class Skeleton;
}

namespace stage {

class Texture;

/// Draws a posed skeleton through the engine's renderer: one draw command per run of triangles that
/// share a page, blend mode and tint mode, in draw order, with clipping already applied. Vertex colours
/// are skeleton × slot × attachment colour, then the look's tint (the node's displayed colour and
/// opacity). Slots with a dark colour get a second, additive pass over an inverted twin of the page,
/// which adds dark × (1 − texel) and so gives the two-colour tint. Keeps its buffers between frames.
class SkeletonDrawer {
  public:
    /// `look.texture` and `look.blend` are ignored (they come from each batch). Call the skeleton's
    /// updateWorldTransform first; skeleton world space must be the look's node space.
    void draw(Renderer& renderer, const spine::Skeleton& skeleton, const TriangleBatch::Look& look);

    /// Maps a slot blend mode to the engine's.
    static BlendMode blendFor(spine::BlendMode mode);

  private:
    Texture* invertedTwin(Renderer& renderer, Texture* texture);

    spine::SkeletonRenderer batcher_;
    std::vector<Vertex> vertices_;
    std::vector<Vertex> darkVertices_;
    std::set<std::string> failedTwins_;
    std::string twinKey_;
};

} // namespace stage
