#pragma once

#include "spine/Enums.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace spine {

/// One draw call's worth of triangles sharing a texture and blend mode, in skeleton world coordinates
/// (y up). Per vertex: position (x, y), texture UV (v grows downward), light colour and dark colour (RGBA
/// floats 0..1; dark alpha 1, dark rgb 0 when the slot has no tint black). When `pma` is set the light
/// colour's rgb is already multiplied by its alpha, as premultiplied textures need.
struct DrawBatch {
    void* texture = nullptr; ///< The atlas page's rendererObject (may be null).
    BlendMode blendMode = BlendMode::Normal;
    bool pma = false;
    std::vector<float> positions;  ///< 2 per vertex.
    std::vector<float> uvs;        ///< 2 per vertex.
    std::vector<float> colors;     ///< 4 per vertex.
    std::vector<float> darkColors; ///< 4 per vertex; never premultiplied, even when `pma` is set.
    std::vector<uint16_t> indices; ///< 3 per triangle, into this batch's vertices.

    size_t vertexCount() const { return positions.size() / 2; }
};

} // namespace spine
