#pragma once

#include "engine/services/SpriteFrameCache.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {
class Node;
}

/// How the game makes skeleton-animation nodes, sets their tracks and reads skeleton atlases: the one
/// place that knows the skeleton backend. The engine's skeleton node and atlas reader are the normal
/// backend; tests (and builds without it) install their own. With nothing installed, loading gives null
/// and reading an atlas fails (both logged), so the caller's `create` fails cleanly.
class SkeletonLoader {
public:
    /// A new autoreleased node from "<json>" and "<atlas>" at `scale`, or null.
    using Load = std::function<stage::Node*(const std::string& json, const std::string& atlas, float scale)>;
    /// Sets `animation` on `track` of a node made by `Load`.
    using SetAnimation = std::function<void(stage::Node* skeleton, int track, const std::string& animation, bool loop)>;
    /// Fills `regions` from an atlas file (content name), in the atlas's order; false with `error` naming
    /// the file, line and reason.
    using ReadAtlas =
        std::function<bool(const std::string& atlas, std::vector<stage::AtlasRegionDesc>& regions, std::string& error)>;

    /// Replaces the backend; empty functions restore "nothing installed".
    static void install(Load load, SetAnimation setAnimation, ReadAtlas readAtlas = {});

    static stage::Node* load(const std::string& json, const std::string& atlas, float scale);
    static void setAnimation(stage::Node* skeleton, int track, const std::string& animation, bool loop);
    static bool readAtlas(const std::string& atlas, std::vector<stage::AtlasRegionDesc>& regions, std::string& error);
};
