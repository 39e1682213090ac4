/*
 * Collects indexed triangles in node space and turns them into one draw command. The addQuad
 * overloads funnel into addTriangles, which appends to the two shared arrays. On submit the
 * vertices are moved to world points and tinted in a scratch buffer, leaving the stored batch
 * unchanged, and submitInWorld then packs them with the look into the command.
 */
#include "engine/render/TriangleBatch.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace stage {

namespace {

// Adding 127 before the division rounds to the nearest value instead of down: 100 * 130 / 255 is
// 50.98, and (13000 + 127) / 255 gives 51. A factor of 255 returns the other one unchanged.
uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

} // namespace

void TriangleBatch::addQuad(const Vertex corners[4]) {
    static const uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    addTriangles(corners, 4, kQuad, 6);
}

void TriangleBatch::addQuad(const Rect& r, float u0, float v0, float u1, float v1, Color4B color) {
    // Node y runs up while v runs down, so the bottom corners take v1 and the top ones v0.
    const Vertex q[4] = {{r.getMinX(), r.getMinY(), u0, v1, color},
                         {r.getMaxX(), r.getMinY(), u1, v1, color},
                         {r.getMaxX(), r.getMaxY(), u1, v0, color},
                         {r.getMinX(), r.getMaxY(), u0, v0, color}};
    addQuad(q);
}

void TriangleBatch::addTriangles(const Vertex* vertices, int vertexCount, const uint16_t* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    const std::size_t base = vertices_.size();
    // Indices are 16 bits wide, so 65535 is the last vertex they can reach. A call that would pass
    // the limit is dropped whole, before anything is appended, so no index is left pointing at a
    // missing vertex.
    if (base + static_cast<std::size_t>(vertexCount) > 65536) {
        logError("TriangleBatch: more than 65536 vertices in one batch; the rest is not drawn");
        return;
    }
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // Callers count from their own first vertex. With 4 vertices already stored, a second quad's
    // 0, 1, 2, 0, 2, 3 becomes 4, 5, 6, 4, 6, 7.
    for (int i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
}

TriangleBatch::Look TriangleBatch::Look::of(const Node& node, Texture* texture, const AffineTransform& toWorld,
                                            BlendMode blend) {
    Look look;
    look.node = &node;
    look.texture = texture;
    look.toWorld = toWorld;
    look.tint = Color4B(node.getDisplayedColor(), node.getDisplayedOpacity());
    look.blend = blend;
    look.grey = node.isGreyscale();
    return look;
}

void TriangleBatch::submit(Renderer& renderer, const Look& look) const {
    submit(renderer, look, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
           static_cast<int>(indices_.size()));
}

void TriangleBatch::submit(Renderer& renderer, const Look& look, const Vertex* vertices, int vertexCount,
                           const uint16_t* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0 || look.tint.a == 0) return;
    // One scratch buffer for every draw: the renderer consumes the vertices before returning.
    static std::vector<Vertex> world;
    world.resize(static_cast<std::size_t>(vertexCount));
    const AffineTransform& m = look.toWorld;
    // Only a shortcut: multiplying by white would give the same colours.
    const bool plainTint = look.tint == Color4B::WHITE;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        Vertex& w = world[static_cast<std::size_t>(i)];
        w.x = m.a * v.x + m.c * v.y + m.tx;
        w.y = m.b * v.x + m.d * v.y + m.ty;
        w.u = v.u;
        w.v = v.v;
        w.color = plainTint ? v.color : tinted(v.color, look.tint);
    }
    submitInWorld(renderer, look, world.data(), vertexCount, indices, indexCount);
}

Color4B TriangleBatch::tinted(Color4B color, Color4B tint) {
    return Color4B(mul8(color.r, tint.r), mul8(color.g, tint.g), mul8(color.b, tint.b), mul8(color.a, tint.a));
}

void TriangleBatch::submitInWorld(Renderer& renderer, const Look& look, const Vertex* vertices, int vertexCount,
                                  const uint16_t* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0 || look.tint.a == 0) return;
    DrawCommand cmd;
    cmd.node = look.node;
    cmd.texture = look.texture;
    cmd.vertices = vertices;
    cmd.vertexCount = vertexCount;
    cmd.indices = indices;
    cmd.indexCount = indexCount;
    cmd.blend = look.blend;
    cmd.grey = look.grey;
    cmd.transform = look.toWorld;
    cmd.opacity = look.tint.a / 255.f;
    renderer.draw(cmd);
}

} // namespace stage
