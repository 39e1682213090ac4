#pragma once

#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace stage {

/// Triangles in a node's own space, ready to be tinted, moved to world points and handed to the
/// renderer as one draw command. Nodes that draw build one (or keep one) and call `submit`.
class TriangleBatch {
  public:
    void clear() {
        vertices_.clear();
        indices_.clear();
    }
    /// Corners bottom-left, bottom-right, top-right, top-left.
    void addQuad(const Vertex corners[4]);
    /// A quad over `rect` (node points) showing the texture area (u0, v0)..(u1, v1) (v down).
    void addQuad(const Rect& rect, float u0, float v0, float u1, float v1, Color4B color = Color4B::WHITE);
    /// Indices are relative to the first of `vertices`. Ignored (with an error log) once the batch
    /// would pass 65536 vertices.
    void addTriangles(const Vertex* vertices, int vertexCount, const uint16_t* indices, int indexCount);

    bool empty() const { return indices_.empty(); }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }

    /// What a draw needs besides the triangles.
    struct Look {
        const Node* node = nullptr;
        Texture* texture = nullptr;
        AffineTransform toWorld;
        Color4B tint = Color4B::WHITE; ///< multiplied into every vertex colour (the node's displayed colour)
        BlendMode blend = BlendMode::Normal;
        bool grey = false;

        /// The look of `node`'s own drawing: its displayed colour and opacity, and its grey flag.
        static Look of(const Node& node, Texture* texture, const AffineTransform& toWorld, BlendMode blend);
    };
    /// Draws the batch; nothing when it is empty or the tint is fully transparent.
    void submit(Renderer& renderer, const Look& look) const;
    /// The same for triangles held elsewhere.
    static void submit(Renderer& renderer, const Look& look, const Vertex* vertices, int vertexCount,
                       const uint16_t* indices, int indexCount);
    /// The same for triangles already moved to world points and tinted (the look's transform and tint are
    /// only passed on); nothing when the tint is fully transparent.
    static void submitInWorld(Renderer& renderer, const Look& look, const Vertex* vertices, int vertexCount,
                              const uint16_t* indices, int indexCount);
    /// `color` tinted by `tint`, as submit does it.
    static Color4B tinted(Color4B color, Color4B tint);

  private:
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
};

} // namespace stage
