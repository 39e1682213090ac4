#pragma once
#include "content/AtlasPacker.h"
#include "content/Canvas.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace content {

/// One animation being written. Values follow the 4.x meaning: rotations (degrees, counter-clockwise) and
/// translations are offsets from the setup pose, scales multiply it. Keys must be given in time order.
class SkeletonAnimation {
  public:
    struct Key {
        double t = 0;
        double a = 0, b = 0;
        std::string s;
        bool isNull = false;
    };
    struct Timeline {
        bool slot = false;
        std::string target;
        std::string type; ///< rotate, translate, scale, attachment, rgba
        std::vector<Key> keys;
    };

    void rotate(const std::string& bone, const std::vector<std::pair<double, double>>& keys);
    /// Keys as {time, x, y}.
    using XYKey = std::array<double, 3>;
    void translate(const std::string& bone, const std::vector<XYKey>& keys);
    void scale(const std::string& bone, const std::vector<XYKey>& keys);
    /// An empty name clears the slot.
    void attachment(const std::string& slot, const std::vector<std::pair<double, std::string>>& keys);
    /// Colours as RRGGBBAA.
    void rgba(const std::string& slot, const std::vector<std::pair<double, std::string>>& keys);
    void event(double t, const std::string& name);

    const std::vector<Timeline>& timelines() const { return timelines_; }
    const std::vector<std::pair<double, std::string>>& events() const { return events_; }

  private:
    void xyTimeline(const std::string& bone, const char* type, const std::vector<XYKey>& keys);
    std::vector<Timeline> timelines_;
    std::vector<std::pair<double, std::string>> events_;
};

/// Builds a skeleton in the 4.2 JSON layout with its packed atlas. Skeleton units are picture pixels; y up.
class SkeletonBuilder {
  public:
    /// `parent` empty for the root (the first bone).
    void bone(const std::string& name, const std::string& parent, double x, double y, double rotation = 0,
              double length = 0);
    /// `color` RRGGBBAA or empty for white.
    void slot(const std::string& name, const std::string& bone, const std::string& attachment = "",
              const std::string& color = "");
    /// A region attachment under `key` in `skin` ("default" for the shared skin). The picture is centred on
    /// (x, y) in bone space. `region` names the atlas region; a region already added may pass a null picture.
    void region(const std::string& skin, const std::string& slot, const std::string& key, const std::string& regionName,
                CanvasPtr picture, double x = 0, double y = 0, double rotation = 0, const std::string& color = "");
    /// Declares a skin even if it gets no attachments.
    void skin(const std::string& name);
    /// The animation of that name, made on first use; the reference stays valid while the builder lives.
    SkeletonAnimation& animation(const std::string& name);

    bool hasBone(const std::string& name) const;
    /// Writes `dir`/`base`.json, `dir`/`base`.atlas and the pages. Logs and returns false on failure.
    bool write(const std::string& dir, const std::string& base) const;
    /// The JSON text alone (for tests and the contact sheet).
    std::string json() const;

  private:
    struct Bone {
        std::string name, parent;
        double x, y, rotation, length;
    };
    struct Slot {
        std::string name, bone, attachment, color;
    };
    struct Attachment {
        std::string slot, key, region, color;
        double x, y, rotation, width, height;
    };
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<std::string> skinOrder_;
    std::map<std::string, std::vector<Attachment>> skins_;
    std::map<std::string, std::pair<int, int>> regionSizes_;
    std::deque<std::pair<std::string, SkeletonAnimation>> animations_; // references stay valid as it grows
    AtlasPacker atlas_;
};

} // namespace content
