#pragma once
// Draws a written skeleton in its setup pose straight from its JSON and atlas files, so the pack's art can be
// looked at without the game. Region attachments only.
#include "content/Canvas.h"

#include <map>
#include <memory>
#include <string>

namespace content {

struct PreviewRequest {
    std::string skin;                         ///< empty: the default skin only
    std::map<std::string, std::string> shown; ///< slot -> attachment key set on top of the setup pose
    std::string animation;                    ///< when set, its attachment keys at time 0 are applied too
    int width = 420, height = 560;
    double scale = 0.8;
    double originX = 0.5, originY = 0.92; ///< where skeleton (0, 0) lands, as fractions of the picture
};

/// A skeleton read once and drawn as often as wanted.
class SkeletonPreview {
  public:
    SkeletonPreview();
    ~SkeletonPreview();
    SkeletonPreview(const SkeletonPreview&) = delete;
    SkeletonPreview& operator=(const SkeletonPreview&) = delete;

    /// Reads `path` + ".json" and ".atlas"; false with `error` set when either cannot be read.
    [[nodiscard]] bool load(const std::string& path, std::string* error);
    /// Draws the loaded skeleton into a new canvas (an empty one before a successful `load`).
    CanvasPtr render(const PreviewRequest& request) const;

  private:
    struct Data;
    std::unique_ptr<Data> data_;
};

/// Loads and renders in one go. Returns null and sets `error` when the files cannot be read.
CanvasPtr renderSkeleton(const std::string& path, const PreviewRequest& request, std::string* error);

} // namespace content
