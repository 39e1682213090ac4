#pragma once

#include "engine/services/SpriteFrameCache.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {
class Node;
}

/// How the game makes skeleton-animation nodes, sets their tracks and reads skeleton atlases: the one
/// place that knows the skeleton backend. The engine's SkeletonAnimation and atlas reader are the
/// default; tests install stand-ins. Files that do not load give null / false (logged), so the
/// caller's `create` fails cleanly.
class SkeletonLoader {
  public:
    /// A new autoreleased node from "<json>" and "<atlas>" at `scale`, or null.
    using Load = std::function<stage::Node*(const std::string& json, const std::string& atlas, float scale)>;
    /// Sets `animation` on `track` of a node made by `Load`.
    using SetAnimation = std::function<void(stage::Node* skeleton, int track, const std::string& animation, bool loop)>;
    /// Fills `regions` from an atlas file (content name), in the atlas's order; false with `error` naming
    /// the file, line and reason.
    using ReadAtlas =
        std::function<bool(const std::string& atlas, std::vector<stage::AtlasRegionDesc>& regions, std::string* error)>;

    /// Replaces the backend; an empty function makes that operation fail (logged).
    static void install(Load load, SetAnimation setAnimation, ReadAtlas readAtlas = {});
    /// Back to the engine's skeleton node and atlas reader.
    static void useEngine();

    static stage::Node* load(const std::string& json, const std::string& atlas, float scale);
    static void setAnimation(stage::Node* skeleton, int track, const std::string& animation, bool loop);
    [[nodiscard]] static bool readAtlas(const std::string& atlas, std::vector<stage::AtlasRegionDesc>& regions,
                                        std::string* error);
};
