/*
 * Converts world points to screen points and feeds them to a headless touch input. The gestures
 * all end in `send`, so a tap or a drag is the same sequence of down, move and up that a test
 * could make itself. No frame runs between them unless the drag callback steps one.
 */
#include "support/TouchDriver.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Node.h"

namespace support {

// Without a node, `local` is taken as a world point already.
stage::Vec2 TouchDriver::at(const stage::Node* node, stage::Vec2 local) {
    return node ? node->convertToWorldSpace(local) : local;
}

// Asks the director for the view on each call; with no view the point passes through unchanged.
stage::Vec2 TouchDriver::toScreen(stage::Vec2 world) const {
    stage::View* view = stage::Director::getInstance()->getView();
    return view ? view->pointToScreen(world) : world;
}

void TouchDriver::send(Phase phase, stage::Vec2 world, intptr_t finger) {
    stage::Vec2 p = toScreen(world);
    (input_.*phase)(finger, p.x, p.y);
}

void TouchDriver::down(stage::Vec2 world, intptr_t finger) { send(&stage::HeadlessTouchInput::began, world, finger); }
void TouchDriver::move(stage::Vec2 world, intptr_t finger) { send(&stage::HeadlessTouchInput::moved, world, finger); }
void TouchDriver::up(stage::Vec2 world, intptr_t finger) { send(&stage::HeadlessTouchInput::ended, world, finger); }
void TouchDriver::cancel(stage::Vec2 world, intptr_t finger) {
    send(&stage::HeadlessTouchInput::cancelled, world, finger);
}

void TouchDriver::tap(stage::Vec2 world, intptr_t finger) {
    down(world, finger);
    up(world, finger);
}

void TouchDriver::drag(stage::Vec2 from, stage::Vec2 to, int steps, const std::function<void()>& betweenMoves) {
    down(from);
    if (betweenMoves) betweenMoves();
    for (int i = 1; i <= steps; ++i) {
        // Measured from `from` each time, so rounding errors don't add up: 4 steps use the factors
        // 0.25, 0.5, 0.75 and 1. With 0 steps nothing moves and the touch lifts at `to`.
        move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        if (betweenMoves) betweenMoves();
    }
    up(to);
}

} // namespace support
