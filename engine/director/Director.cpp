/*
 * Drives scenes through a frame whose order matters: let go of the scene left behind, take the
 * pending change, update, hand over a finished transition, draw, drain the pool. `replaceScene`
 * merely records its scene in `next_`, so callbacks can call it in mid-update without pulling the
 * running scene from under themselves. A change then goes through `setNextScene` to `enter`, while
 * the old scene waits in `leaving_` until other holders let go or the frame limit is reached. A
 * transition is itself the running scene until `handOver` puts its incoming scene in its place.
 */
#include "engine/director/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/TransitionFade.h"
#include "engine/director/UnusedResources.h"
#include "engine/director/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"

#include <cmath>

namespace stage {

Director* Director::getInstance() {
    // Never destroyed: nodes released during exit still unregister themselves from it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    bindActionManager();
}

Director::~Director() = default;

// Runs from the constructor and again from `reset`, where `unscheduleAll` has dropped the action
// manager's update along with the rest; without the second call no action would advance after a
// reset.
void Director::bindActionManager() {
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

void Director::reset() {
    RefPtr<Scene> old = std::move(running_);
    next_.reset();
    leaving_.reset();
    leavingFrames_ = 0;
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    old.reset();
    eventDispatcher_->setSceneRoot(nullptr);
    eventDispatcher_->setTouchBlocked(false);
    eventDispatcher_->setEnabled(true);
    eventDispatcher_->removeAllEventListeners();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1);
    bindActionManager();
    if (view_) view_->cancelAllTouches();
    AutoreleasePool::current().clear();
    animating_ = true;
    ended_ = false;
    totalFrames_ = 0;
}

// The scene becomes the running one and the event root before `onEnter`, so code called from there
// already finds it in place. A transition gets no `onEnterTransitionDidFinish` here; `handOver`
// sends that to the incoming scene once the veil is gone.
void Director::enter(Scene* scene) {
    running_ = scene;
    eventDispatcher_->setSceneRoot(scene);
    auto* fade = dynamic_cast<TransitionFade*>(scene);
    if (fade && view_) view_->cancelAllTouches(); // a finger held across the change does nothing after it
    scene->onEnter();
    if (!fade) scene->onEnterTransitionDidFinish();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("Director::runWithScene: null scene");
        return;
    }
    if (running_) {
        logWarning("Director::runWithScene: a scene is already running; replacing it instead");
        replaceScene(scene);
        return;
    }
    // With no scene to fade out, the transition starts with the colour at full opacity.
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) fade->setOutScene(nullptr);
    enter(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("Director::replaceScene: null scene");
        return;
    }
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // A later call in the same frame overwrites this one, so if B and then C are requested, B
    // never enters.
    next_ = scene;
}

bool Director::isInTransition() const {
    auto* fade = dynamic_cast<TransitionFade*>(running_.get());
    return fade && !fade->handedOver_;
}

void Director::handOver(TransitionFade* fade) {
    // Keep the transition alive to the end of the frame: this may run inside its own update.
    RefPtr<TransitionFade> keep(fade);
    fade->finish();
    // Must be set before `onExit` and `cleanup`: without it the transition would take the incoming
    // scene off the tree too, just as that scene is about to become the running one.
    fade->handedOver_ = true;
    fade->onExit();
    fade->cleanup();
    RefPtr<Scene> in(fade->getInScene());
    running_ = in;
    eventDispatcher_->setSceneRoot(in.get());
    eventDispatcher_->setTouchBlocked(false);
    // The pair leaves one reference with the autorelease pool, which `mainLoop` drains after
    // drawing; `keep` alone would end with this function.
    fade->retain();
    fade->autorelease();
    leave(fade);
    in->onEnterTransitionDidFinish();
}

void Director::leave(Scene* scene) {
    // One scene left at a time: a second change this soon lets the first go at once.
    if (leaving_ && leaving_.get() != scene) {
        leaving_.reset();
        releaseUnusedResources();
    }
    leaving_ = scene;
    leavingFrames_ = 0;
}

void Director::settleLeaving() {
    if (!leaving_) return;
    // A count of 1 means `leaving_` is the last holder, so the scene goes at once. Otherwise
    // frames are counted: with a limit of 10, nine calls return here and the tenth lets go even
    // though something still holds the scene.
    if (leaving_->getReferenceCount() > 1 && ++leavingFrames_ < kLeavingFrames) return;
    leaving_.reset();
    releaseUnusedResources();
}

void Director::setNextScene() {
    RefPtr<Scene> incoming = std::move(next_);
    next_.reset();
    // A transition still playing is cut short; its new scene is then the one being left.
    if (auto* playing = dynamic_cast<TransitionFade*>(running_.get()); playing && !playing->handedOver_)
        handOver(playing);
    RefPtr<Scene> outgoing = running_;
    if (incoming == outgoing) {
        logWarning("Director::replaceScene: the scene is already running; nothing to replace");
        return;
    }
    if (auto* fade = dynamic_cast<TransitionFade*>(incoming.get())) {
        // Otherwise one scene would be both sides of the fade, and ending it would exit and clean
        // up the very scene that is to keep running.
        if (fade->getInScene() == outgoing.get()) {
            logError("Director::replaceScene: a transition cannot bring in the scene it leaves");
            return;
        }
        // The old scene keeps running under the veil until the transition ends.
        fade->setOutScene(outgoing.get());
        enter(fade);
        return;
    }
    if (outgoing) {
        if (outgoing->isRunning()) outgoing->onExit();
        outgoing->cleanup();
        // Holding the old scene past `enter` gives the new one time to take hold of what both use,
        // so the later release does not unload it.
        leave(outgoing.get());
    }
    enter(incoming.get());
}

void Director::mainLoop(float dt) {
    if (!animating_) {
        AutoreleasePool::current().clear();
        return;
    }
    // Written as `!(dt > 0)` so that NaN, which fails any comparison, also becomes 0.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    settleLeaving();
    // Taken before the scheduler runs, so a scene that enters here is already updated and drawn in
    // this frame.
    if (next_) setNextScene();
    scheduler_->update(dt);
    // Sounds follow the game clock, not the scheduler's time scale.
    AudioEngine::update(dt);
    // The transition marks itself finished in its own update, so the hand-over waits until the
    // scheduler is done; the frame is then drawn straight from the new scene.
    if (auto* fade = dynamic_cast<TransitionFade*>(running_.get()); fade && fade->finished_ && !fade->handedOver_)
        handOver(fade);
    drawScene();
    AutoreleasePool::current().clear();
    ++totalFrames_;
}

void Director::drawScene() {
    if (!renderer_) return;
    Size design = getWinSize();
    AffineTransform place = AffineTransform::identity();
    // A uniform scale that does not fill the frame (or overfills it) places the design area at the
    // view's viewport: the whole frame is drawn in points, the scene shifted to the viewport's corner.
    if (view_ && view_->getResolutionPolicy() != ResolutionPolicy::ExactFit) {
        const Rect vp = view_->getViewportRect();
        if (vp.origin.x != 0 || vp.origin.y != 0) {
            const Size frame = view_->getFrameSize();
            // An 800x600 design in a 1600x900 frame under ShowAll has scale 1.5 and a viewport
            // starting at x = 200: the frame is about 1066.7x600 points and the scene shifts right
            // by about 133.3.
            design = {frame.width / view_->getScaleX(), frame.height / view_->getScaleY()};
            place = AffineTransform::translation(vp.origin.x / view_->getScaleX(), vp.origin.y / view_->getScaleY());
        }
    }
    renderer_->beginFrame(design, getWinSizeInPixels(), clearColor_);
    if (running_) running_->visit(*renderer_, place);
    renderer_->endFrame();
}

void Director::startAnimation() { animating_ = true; }

void Director::setAnimationInterval(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        logError("Director::setAnimationInterval: %g s is not a positive frame interval; keeping %g s",
                 static_cast<double>(seconds), static_cast<double>(animationInterval_));
        return;
    }
    animationInterval_ = seconds;
}

void Director::setView(View* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size{}; }
Size Director::getWinSizeInPixels() const { return view_ ? view_->getFrameSize() : Size{}; }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size{}; }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2{}; }

} // namespace stage
