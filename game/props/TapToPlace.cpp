#include "game/props/TapToPlace.h"

#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/AudioEngine.h"
#include "game/props/DragFollower.h"
#include "game/props/DraggablePart.h"
#include "game/ui/PopupDelegates.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* TICK_KEY = "tapToPlace";
constexpr float TWO_PI = 6.2831853f;

bool isAncestor(const stage::Node* node, const stage::Node* of) {
    for (const stage::Node* n = of; n; n = n->getParent())
        if (n == node) return true;
    return false;
}

bool ask(const std::function<bool()>& f) { return f && f(); }
} // namespace

TapToPlace::TapToPlace(DragFollower& part) : part_(part) {}

// --- touches -------------------------------------------------------------------------------------

bool TapToPlace::touchBegan(const stage::Touch* touch, const stage::Vec2& nodePoint) {
    switch (state_) {
    case State::Idle:
    case State::Pressed:
        return false;
    case State::Lifted: {
        // A place first: a part held on a spot is tapped there to work it again. Anywhere else, the
        // part itself included, puts it back.
        std::optional<TapPlace> place;
        if (part_.findTapPlace) place = part_.findTapPlace(nodePoint);
        if (place && place->where) {
            startTravel(*place, touch->getId());
        } else {
            putBack();
        }
        return true;
    }
    default:
        // On its way or at work: other fingers wait.
        return true;
    }
}

void TapToPlace::grabbed(const stage::Touch* touch, const stage::Vec2& nodePoint) {
    if (state_ != State::Idle) return;
    state_ = State::Pressed;
    pressId_ = touch->getId();
    pressPoint_ = nodePoint;
    rest_ = part_.heldPoint();
    schedule();
}

bool TapToPlace::touchMoved(const stage::Touch* touch, const stage::Vec2& nodePoint) {
    switch (state_) {
    case State::Pressed:
        // A finger that really moves is dragging: the part is its own again.
        if (touch->getId() == pressId_ && nodePoint.distance(pressPoint_) > DRAG_SLOP) toIdle();
        return false;
    case State::Lifted:
        return touch->getId() == pressId_;
    case State::Idle:
        return false;
    default:
        return touch->getId() == placeId_ || touch->getId() == pressId_;
    }
}

bool TapToPlace::touchEnded(const stage::Touch* touch, bool cancelled) {
    switch (state_) {
    case State::Pressed:
        if (touch->getId() != pressId_) return false;
        if (cancelled) {
            toIdle();
            return false;
        }
        toLifted();
        // A tap off the middle of the part has pulled it a little: it settles back where it was.
        settleBack_ = true;
        return true;
    case State::Lifted:
        return touch->getId() == pressId_;
    case State::Idle:
        return false;
    default:
        if (touch->getId() == placeId_) fingerDown_ = false;
        return touch->getId() == placeId_ || touch->getId() == pressId_;
    }
}

// --- states --------------------------------------------------------------------------------------

void TapToPlace::forgetPlace() {
    // What the place's callbacks hold (an enemy, say) is let go; its name stays for the record.
    TapPlace done;
    done.name = place_.name;
    place_ = std::move(done);
}

void TapToPlace::toLifted() {
    state_ = State::Lifted;
    settleBack_ = false;
    forgetPlace();
    // Held but not at work: nothing is reached or rubbed, and the working sound rests.
    part_.dragging = false;
    stopWork();
    clock_ = 0;
    schedule();
}

void TapToPlace::startTravel(const TapPlace& place, int touchId) {
    place_ = place;
    placeId_ = touchId;
    part_.touchId = touchId;
    fingerDown_ = true;
    part_.showHeld(1.0f);
    start_ = part_.heldPoint();
    goal_ = start_;
    refreshGoal();
    // Short hops are quick: a part already on the spot settles at once.
    const float distance = start_.distance(goal_);
    travelTime_ = std::clamp(distance / TRAVEL_SPEED, std::min(TRAVEL_MIN, distance / 300.0f), TRAVEL_MAX);
    clock_ = 0;
    held_ = 0;
    state_ = State::Travelling;
    // Carried over, not dragged across the pet: nothing on the way is touched. A glide home still
    // under way gives way to it.
    part_.dragging = false;
    part_.turnOffSchedule();
    part_.dragTarget = start_;
    startWork();
}

void TapToPlace::putBack() {
    const bool held = state_ != State::Idle;
    toIdle();
    if (held && part_.enabled) part_.letGo();
}

void TapToPlace::toIdle() {
    if (state_ == State::Lifted) part_.showHeld(1.0f);
    // A press that turned into a drag stays the finger's; anything else was held by this.
    if (state_ != State::Pressed && state_ != State::Idle) {
        part_.dragging = false;
        stopWork();
    }
    state_ = State::Idle;
    forgetPlace();
    fingerDown_ = false;
    if (scheduled_) part_.unschedule(TICK_KEY);
    scheduled_ = false;
}

void TapToPlace::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    part_.schedule([this](float dt) { tick(dt); }, 0.0f, TICK_KEY);
}

void TapToPlace::refreshGoal() {
    if (!place_.where) return;
    if (std::optional<stage::Vec2> tip = place_.where()) goal_ = *tip - part_.tipOffset();
}

void TapToPlace::startWork() {
    part_.startLoopSound();
    if (auto* skeletal = dynamic_cast<DraggablePart*>(&part_)) {
        if (skeletal->useDragAnimation && !skeletal->dragAnimation.empty())
            skeletal->skeleton->setAnimation(0, skeletal->dragAnimation, true);
    }
}

void TapToPlace::stopWork() {
    if (!part_.loopSound.empty()) stage::AudioEngine::stop(part_.loopSoundId);
}

bool TapToPlace::partShown() const {
    for (const stage::Node* n = &part_; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return part_.isRunning();
}

bool TapToPlace::covered() const {
    const stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene || !isAncestor(scene, &part_)) return false;
    for (const stage::Node* child : scene->getChildren()) {
        const auto* popup = dynamic_cast<const UICustom::PopupDelegates*>(child);
        if (popup && !popup->isDismissing() && !isAncestor(popup, &part_)) return true;
    }
    return false;
}

// --- every frame ---------------------------------------------------------------------------------

void TapToPlace::tick(float dt) {
    if (state_ == State::Idle) return;
    if (!partShown() || covered()) {
        // Out of sight or under the pause panel: no finger could be holding it there.
        putBack();
        return;
    }
    switch (state_) {
    case State::Pressed:
        // Switched off under the finger: its lift is ignored, as for any drag.
        if (!part_.enabled) toIdle();
        return;
    case State::Lifted:
        if (!part_.enabled) {
            // Switched off from outside, as a held part can be; its owner says what that means.
            toIdle();
            return;
        }
        clock_ += dt;
        if (settleBack_) part_.pullTowards(rest_, dt);
        part_.showHeld(1.0f + PULSE_GROWTH * 0.5f * (1.0f - std::cos(TWO_PI * clock_ / PULSE_PERIOD)));
        return;
    case State::Travelling: {
        clock_ += dt;
        refreshGoal();
        const float u = travelTime_ > 0 ? std::min(1.0f, clock_ / travelTime_) : 1.0f;
        const float eased = 0.5f - 0.5f * std::cos(u * TWO_PI * 0.5f);
        part_.dragTarget = start_ + (goal_ - start_) * eased;
        // The part's own follow step, as a finger's drag drives it.
        part_.pullTowards(part_.dragTarget, dt);
        if (u >= 1.0f) {
            // Set down on the place: from now on it is dragged there like under a finger.
            state_ = State::Holding;
            clock_ = 0;
            part_.dragging = true;
        }
        return;
    }
    case State::Holding: {
        clock_ += dt;
        refreshGoal();
        stage::Vec2 at = goal_;
        if (place_.rub) at.x += RUB_AMPLITUDE * std::sin(TWO_PI * RUB_RATE * clock_);
        part_.dragTarget = at;
        if (ask(place_.done)) {
            state_ = State::Settling;
            clock_ = 0;
            return;
        }
        if (place_.rub) {
            if (!fingerDown_) toLifted();
            return;
        }
        if (!ask(place_.waiting)) held_ += dt;
        // Reached and nothing happened (the pet refuses this food): the drag would be let go.
        if (held_ > HOLD_LIMIT || clock_ > WAIT_LIMIT) putBack();
        return;
    }
    case State::Settling:
        clock_ += dt;
        if (!ask(place_.more) || clock_ > SETTLE_LIMIT) {
            // Nothing left for it: the part's own code has already sent it home or switched it off.
            toIdle();
            return;
        }
        if (part_.enabled && !ask(place_.waiting)) toLifted();
        return;
    case State::Idle:
        return;
    }
}
