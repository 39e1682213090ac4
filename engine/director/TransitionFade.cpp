/*
 * Plays two running scenes against each other but draws one at a time, under a quad whose opacity
 * peaks at the midpoint. `update` only moves the veil and raises `finished_`; the director then
 * calls `finish`, which exits the old scene, and sets `handedOver_` before `onExit` and `cleanup`.
 * That flag decides whether those two also take down the scenes held here.
 */
#include "engine/director/TransitionFade.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TriangleBatch.h"

#include <algorithm>

namespace stage {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createWithInit<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!scene) {
        logError("TransitionFade::create: null scene");
        return false;
    }
    if (!Scene::init()) return false;
    in_ = scene;
    color_ = color;
    // A zero or negative duration, or NaN, becomes 0, and the first update then finishes before
    // anything is divided by `half`.
    duration_ = duration > 0 ? duration : 0;
    return true;
}

void TransitionFade::setOutScene(Scene* scene) { out_ = scene; }

void TransitionFade::onEnter() {
    Scene::onEnter();
    elapsed_ = 0;
    finished_ = false;
    handedOver_ = false;
    // Without an old scene the first half is the colour alone.
    veil_ = out_ ? 0 : 255;
    getEventDispatcher()->setTouchBlocked(true);
    if (!in_->isRunning()) in_->onEnter();
    scheduleUpdateWithPriority(0);
}

void TransitionFade::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    const double half = duration_ / 2.0;
    // Float frame steps do not sum exactly (25 × 0.02 falls just short of 0.5).
    if (elapsed_ + 1e-5 >= duration_) {
        veil_ = 0;
        finished_ = true; // the director hands over after this frame's updates
        return;
    }
    // For a duration of 1 s with an old scene, 0.25 s and 0.75 s both give level 0.5 and a veil of
    // 128.
    double level = elapsed_ < half ? (out_ ? elapsed_ / half : 1.0) : 1.0 - (elapsed_ - half) / half;
    veil_ = static_cast<uint8_t>(std::clamp(level, 0.0, 1.0) * 255.0 + 0.5);
}

void TransitionFade::finish() {
    finished_ = true;
    veil_ = 0;
    // The director may cut the fade short, so the update can still be scheduled here.
    unscheduleUpdate();
    if (RefPtr<Scene> out = std::move(out_)) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
    }
}

void TransitionFade::onExit() {
    // Before the hand-over the transition owns both scenes' stay on the tree.
    if (!handedOver_) {
        // Reached when the transition is dropped midway, as by `Director::reset`: both scenes
        // leave with it and touches are unblocked, since no hand-over will do so.
        if (out_ && out_->isRunning()) out_->onExit();
        if (in_ && in_->isRunning()) in_->onExit();
        getEventDispatcher()->setTouchBlocked(false);
    }
    Scene::onExit();
}

void TransitionFade::cleanup() {
    if (!handedOver_) {
        if (out_) out_->cleanup();
        if (in_) in_->cleanup();
    }
    Scene::cleanup();
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    const bool firstHalf = !finished_ && elapsed_ < duration_ / 2.0;
    // Null in the first half when there is no old scene; the veil is then drawn alone.
    Scene* shown = firstHalf ? out_.get() : in_.get();
    if (shown) shown->visit(renderer, parentToWorld);
    if (veil_ == 0) return;
    TriangleBatch quad;
    quad.addQuad(Rect(Vec2{}, Director::getInstance()->getWinSize()), 0, 0, 1, 1, Color4B(color_, veil_));
    TriangleBatch::Look look;
    look.node = this;
    look.toWorld = parentToWorld;
    quad.submit(renderer, look);
}

} // namespace stage
