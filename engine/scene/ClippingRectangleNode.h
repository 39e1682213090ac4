#pragma once

#include "engine/scene/Node.h"

namespace stage {

/// Draws its subtree only inside a rectangle of its own space (the axis-aligned hull of that
/// rectangle in world space, when the node is rotated). Clips nest: an inner clip never shows more.
class ClippingRectangleNode : public Node {
  public:
    /// Clips to `region` (points, node space).
    static ClippingRectangleNode* create(const Rect& region);
    /// Clips to an empty region until `setClippingRegion`.
    static ClippingRectangleNode* create();
    bool init() override;

    void setClippingRegion(const Rect& region) { region_ = region; }
    const Rect& getClippingRegion() const { return region_; }
    /// With clipping off the children draw unclipped. Default on.
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

  protected:
    ClippingRectangleNode() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    Rect region_;
    bool enabled_ = true;
};

} // namespace stage
