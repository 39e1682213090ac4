#pragma once

#include <functional>
#include <string>

namespace stage {
class Node;
}

/// How the game makes skeleton-animation nodes and sets their tracks. The engine's skeleton node is the
/// normal backend; tests (and builds without it) install their own. With no backend installed, loading
/// gives null (logged) so the caller's `create` fails cleanly.
class SkeletonLoader {
public:
    /// A new autoreleased node from "<json>" and "<atlas>" at `scale`, or null.
    using Load = std::function<stage::Node*(const std::string& json, const std::string& atlas, float scale)>;
    /// Sets `animation` on `track` of a node made by `Load`.
    using SetAnimation = std::function<void(stage::Node* skeleton, int track, const std::string& animation, bool loop)>;

    /// Replaces the backend; empty functions restore "nothing installed".
    static void install(Load load, SetAnimation setAnimation);

    static stage::Node* load(const std::string& json, const std::string& atlas, float scale);
    static void setAnimation(stage::Node* skeleton, int track, const std::string& animation, bool loop);
};
