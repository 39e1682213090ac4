#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/TriangleBatch.h"
#include "engine/scene/Node.h"

#include <string>

namespace stage {

class Texture;

/// A picture drawn at any size. With nine-slice stretching on, the cap insets split it into a 3 × 3
/// grid: the corners keep their size, the edges stretch along one axis and the centre along both
/// (corners shrink in proportion when the size is smaller than the two caps together). With it off the
/// whole picture stretches to the content size.
///
/// The content size starts as the picture's size (0 × 0 when it cannot be loaded, which is logged by the
/// texture cache; nothing is then drawn). Anchor (0, 0).
class NineSliceSprite : public Node {
  public:
    /// `file`: content name or full path of the picture; "" for none.
    static NineSliceSprite* create(const std::string& file = "");
    bool init() override;
    bool init(const std::string& file);

    /// Shows another picture; the content size becomes its size unless `keepSize`.
    void setPicture(const std::string& file, bool keepSize = false);
    const std::string& getPicture() const { return file_; }
    /// The picture's own size in points (0 × 0 without one).
    Size getOriginalSize() const;

    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }
    /// The centre cell in picture pixels, origin at the picture's top-left. An empty rectangle means
    /// the middle third on each axis.
    void setCapInsets(const Rect& insets) { insets_ = insets; }
    const Rect& getCapInsets() const { return insets_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    /// The triangles drawn at the current size (node points), for tests and for callers that combine
    /// them. Empty without a picture.
    const TriangleBatch& getBatch();

  protected:
    NineSliceSprite() = default;
    template <class T, class... A> friend T* createWithInit(A&&...);

  private:
    Texture* texture();
    void build();

    std::string file_;
    RefPtr<Texture> texture_;
    bool scale9_ = false;
    Rect insets_;
    TriangleBatch batch_;
};

} // namespace stage
