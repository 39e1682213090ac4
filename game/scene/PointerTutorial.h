#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

/// The animated hint that shows a young player where to act: the pointer figure of
/// "res/UI/tutorial_arrow.json" that, `startDelay` seconds after `Start`, shows itself and plays the
/// routine of `mode`:
///   0 tap: loops "button" at `startPoint`;
///   1 drag: glides from `startPoint` to `endPoint` growing and tilting, again every 4 s;
///   2 arrow: loops "arrow" at `startPoint`;
///   3 point and return: "pointStop" once, fading in, to `endPoint` and back, fading out (7.15 s).
/// `Pause` (or the "EVENT_PAUSE_POINTER" event) hides it and stops the routine; "EVENT_START_POINTER"
/// starts it. The owner sets `startDelay`, `mode` and the points before `Start`. Main thread only.
class PointerTutorial : public stage::Node {
  public:
    static constexpr const char* EVENT_START_POINTER = "EVENT_START_POINTER";
    static constexpr const char* EVENT_PAUSE_POINTER = "EVENT_PAUSE_POINTER";

    /// Null when the pointer skeleton does not load.
    static PointerTutorial* create();
    bool init() override;

    /// Hides the node, waits `startDelay`, shows it and plays the routine. Does nothing while running,
    /// so repeated requests never restart the delay.
    void Start();
    /// Clears `running`, hides the node and stops its actions (the skeleton's own actions are left to
    /// the hidden node; the next routine resets the skeleton).
    void Pause();
    /// Plays the routine of `mode` once; mode 1 re-arms itself. Other modes play nothing.
    void doAction();
    void MovePoint(const stage::Vec2& start, const stage::Vec2& end);

    stage::Node* skeleton = nullptr;
    float startDelay = 3.0f;
    stage::Vec2 startPoint;
    stage::Vec2 endPoint;
    bool running = false;
    int mode = 0;

  protected:
    PointerTutorial() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};
