#pragma once

#include "backend/headless/HeadlessTouchInput.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>

namespace stage {
class Node;
}

namespace support {

/// Touches at world points (y up) or at layout coordinates of a node (its own space, e.g. a layer's
/// 1920 × 1080 frame), delivered through the view exactly as a device would deliver them.
class TouchDriver {
  public:
    /// A point in `node`'s space, in world points.
    static stage::Vec2 at(const stage::Node* node, stage::Vec2 local);

    void down(stage::Vec2 world, intptr_t finger = 1);
    void move(stage::Vec2 world, intptr_t finger = 1);
    void up(stage::Vec2 world, intptr_t finger = 1);
    void cancel(stage::Vec2 world, intptr_t finger = 1);
    /// Down and up at the same point, with no frame between.
    void tap(stage::Vec2 world, intptr_t finger = 1);
    /// Down at `from`, `steps` moves spread evenly to `to` with `betweenMoves` (say, stepping a frame)
    /// called after the down and after each move, then up at `to`.
    void drag(stage::Vec2 from, stage::Vec2 to, int steps, const std::function<void()>& betweenMoves = {});

  private:
    using Phase = void (stage::HeadlessTouchInput::*)(intptr_t, float, float);
    void send(Phase phase, stage::Vec2 world, intptr_t finger);
    stage::Vec2 toScreen(stage::Vec2 world) const;
    stage::HeadlessTouchInput input_;
};

} // namespace support
