#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>

namespace stage {

class Node;

enum class BlendMode : uint8_t { Normal, Additive, Multiply, Screen };

/// One vertex as the renderer receives it: position in world points (y up), texture coordinates
/// 0..1 (v down the picture), colour with straight alpha (node colour x displayed opacity).
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

/// One batch of triangles. `node`, `transform` and `opacity` describe who drew it, for renderers
/// that record (tests) rather than draw; drawing renderers only need the rest.
struct DrawCommand {
    const Node* node = nullptr;
    Texture* texture = nullptr; ///< null: solid colour
    const Vertex* vertices = nullptr;
    int vertexCount = 0;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
    BlendMode blend = BlendMode::Normal;
    bool grey = false;         ///< the built-in grey-scale look
    AffineTransform transform; ///< node space to world points
    float opacity = 1;         ///< displayed opacity 0..1
};

/// The drawing device. One renderer per view; every call happens on the main thread.
class Renderer {
  public:
    virtual ~Renderer() = default;

    /// Loads a picture file (PNG). Returns null and logs the path and reason on failure.
    virtual RefPtr<Texture> createTextureFromFile(const std::string& fullPath) = 0;
    /// Makes a texture from tightly packed RGBA8 pixels.
    virtual RefPtr<Texture> createTextureFromPixels(int width, int height, const uint8_t* rgba, bool premultiplied,
                                                    const std::string& name) = 0;

    /// `designSize` is the world in points; `pixelSize` the frame it is drawn into.
    virtual void beginFrame(Size designSize, Size pixelSize, Color4F clear) = 0;
    virtual void draw(const DrawCommand& command) = 0;
    /// Clips everything drawn until the matching pop to a rectangle in world points (nested clips intersect).
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
};

} // namespace stage
