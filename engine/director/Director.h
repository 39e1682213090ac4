#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <memory>

namespace stage {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TransitionFade;
class View;

/// Runs the scenes and the frame loop. One per process (`getInstance`); owns the scheduler, the action
/// manager and the event dispatcher. The view and the renderer are injected by the host (or a test).
///
/// A frame, `mainLoop(dt)`: a pending scene change takes effect, the scheduler runs (actions first, then
/// updates and timers), the audio engine's clock advances by `dt`, the running scene is drawn through the
/// renderer if one is set, and the autorelease pool is drained.
///
/// A replaced scene (or a finished transition with the scene it left) is held until nothing else holds
/// it, at most `kLeavingFrames` frames, then let go at the start of a frame; what it alone used is then
/// released (`releaseUnusedResources`), while what the running scene shares stays loaded. Touches are dispatched by the
/// view as the host delivers them, before the frame they belong to.
class Director {
  public:
    static Director* getInstance();

    /// Ends the running scene and forgets every scene, action, timer and listener, cancels the touches
    /// that are down, drains the autorelease pool and restarts the frame count; keeps the view, the
    /// renderer and the frame interval. For tests and for the host's shutdown.
    void reset();

    /// Makes `scene` the running scene at once (it enters the tree now). Use once, for the first scene;
    /// later changes go through `replaceScene` (a second call acts as one, with a warning). A transition
    /// (TransitionFade) is accepted too. Null is refused with an error log.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame: the old one exits and is cleaned up,
    /// the new one enters. With a TransitionFade, the two scenes cross through a colour; touches that
    /// are down are cancelled and new ones blocked until it ends. A replace while a transition plays
    /// ends that transition first. The last request before a frame wins. Safe from any callback.
    /// Without a running scene it acts as `runWithScene`. Replacing a scene by itself is ignored.
    void replaceScene(Scene* scene);
    /// The scene being shown (a transition while one plays); null before the first scene.
    Scene* getRunningScene() const { return running_.get(); }
    /// True while a transition plays.
    bool isInTransition() const;

    /// One frame of `dt` seconds (negative or non-finite counts as 0). While animation is stopped it
    /// runs nothing and only drains the autorelease pool.
    void mainLoop(float dt);
    /// Frame loop off (the app in the background): `mainLoop` does nothing until `startAnimation`.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    /// Seconds per frame the host should aim for. Default 1/60.
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return animationInterval_; }
    /// Frames a replaced scene is waited for before its resources are released anyway.
    static constexpr int kLeavingFrames = 10;

    /// Frames run so far (counting only frames that did run).
    unsigned long getTotalFrames() const { return totalFrames_; }
    /// Asks the host to leave its frame loop.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    /// The view (retained). Setting one makes the design size the window size.
    void setView(View* view);
    View* getView() const { return view_.get(); }
    /// The drawing device; not owned; null means frames are not drawn.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    /// Colour the frame is cleared to. Default black.
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    /// The design resolution in points (zero without a view).
    Size getWinSize() const;
    /// The frame size in pixels (zero without a view).
    Size getWinSizeInPixels() const;
    /// The part of the design area that shows on screen, in points, and where it starts.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

  private:
    Director();
    ~Director();
    void setNextScene();
    void enter(Scene* scene);
    void handOver(TransitionFade* fade);
    void drawScene();
    void bindActionManager();
    /// Holds the scene being left until nothing else does; see the class comment.
    void leave(Scene* scene);
    void settleLeaving();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<Scene> leaving_;
    int leavingFrames_ = 0;
    RefPtr<View> view_;
    Renderer* renderer_ = nullptr;
    Color4F clearColor_{0, 0, 0, 1};
    float animationInterval_ = 1.0f / 60;
    bool animating_ = true;
    bool ended_ = false;
    unsigned long totalFrames_ = 0;
};

} // namespace stage
