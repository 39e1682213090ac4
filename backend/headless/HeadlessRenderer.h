#pragma once

#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace stage {

/// A renderer that draws nothing and records what would have been drawn, frame by frame, so tests can
/// assert on the drawn scene. Textures are real objects with the size from the picture file's header.
class HeadlessRenderer : public Renderer {
  public:
    /// One draw command as recorded.
    struct Draw {
        const Node* node = nullptr;
        std::string picture;       ///< texture path or name; empty for solid colour
        AffineTransform transform; ///< node space to world points
        float opacity = 1;         ///< displayed opacity 0..1
        Color4B color;             ///< colour of the first vertex (tint × opacity)
        Rect bounds;               ///< world-space hull of the vertices
        int vertexCount = 0;
        int clipDepth = 0; ///< clips active when it was drawn
        BlendMode blend = BlendMode::Normal;
        bool grey = false;
    };

    RefPtr<Texture> createTextureFromFile(const std::string& fullPath) override;
    RefPtr<Texture> createTextureFromPixels(int width, int height, const uint8_t* rgba, bool premultiplied,
                                            const std::string& name) override;

    void beginFrame(Size designSize, Size pixelSize, Color4F clear) override;
    void draw(const DrawCommand& command) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void endFrame() override;

    /// The draws of the last completed frame (of the one under way while a frame is open).
    const std::vector<Draw>& draws() const { return frameOpen_ ? current_ : last_; }
    /// The draws of `node` in the last frame.
    std::vector<Draw> drawsOf(const Node* node) const;
    bool wasDrawn(const Node* node) const { return !drawsOf(node).empty(); }
    /// Frames completed so far.
    long getFrameCount() const { return frames_; }
    Size getDesignSize() const { return design_; }
    Color4F getClearColor() const { return clear_; }
    /// Pops without a push, and frames ended with clips still pushed.
    int getClipErrors() const { return clipErrors_; }

  private:
    std::vector<Draw> current_, last_;
    std::vector<Rect> clips_;
    Size design_;
    Color4F clear_;
    long frames_ = 0;
    int clipErrors_ = 0;
    bool frameOpen_ = false;
};

} // namespace stage
