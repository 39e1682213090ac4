/*
 * Turns touches into the movement of one bone in a loaded skeleton. Each touch is offered to
 * tap-to-place first; if that does not take it, a touch near the main bone starts a drag, later
 * moves only update dragTarget, and the inherited per-frame step pulls the bone there through
 * pullTowards. Lifting or cancelling ends the drag and clears the held animation. The skeleton and
 * its main bone must have loaded before any other method runs, since they are used without a
 * check.
 */
#include "game/props/DraggablePart.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/time/CallFunc.h"
#include "engine/time/DelayTime.h"
#include "engine/time/Sequence.h"
#include "game/data/SoundManager.h"
#include "spine/Bone.h"

#include <new>

DraggablePart* DraggablePart::createFromFileName(const std::string& name) {
    auto* part = new (std::nothrow) DraggablePart();
    if (!part) return nullptr;
    if (!part->initFromFileName(name)) {
        // Deleted directly, because the part has not been handed to the autorelease pool yet.
        delete part;
        return nullptr;
    }
    part->autorelease();
    return part;
}

DraggablePart::~DraggablePart() = default;

bool DraggablePart::initFromFileName(const std::string& name) { return initAnimation(name) && init(); }

bool DraggablePart::initAnimation(const std::string& name) {
    skeleton = stage::SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", 1.0f);
    if (!skeleton || !skeleton->isLoaded()) {
        stage::logError("DraggablePart: skeleton \"%s\" (.json/.atlas) could not be loaded", name.c_str());
        skeleton = nullptr;
        return false;
    }
    mainBone = skeleton->findBone("mainBone");
    // Checked before addChild, so a failed load leaves the node without a child.
    if (!mainBone) {
        stage::logError("DraggablePart: skeleton \"%s.json\" has no bone \"mainBone\"", name.c_str());
        skeleton = nullptr;
        return false;
    }
    addChild(skeleton);
    targetBone = skeleton->findBone("targetBone");
    if (!targetBone) targetBone = mainBone;
    // The local position, because pullTowards and heldPoint work on the same pair of values.
    homePosition = stage::Vec2(mainBone->x, mainBone->y);
    return true;
}

bool DraggablePart::init() {
    CreateTouchListeners();
    scheduleUpdate();
    return true;
}

void DraggablePart::CreateTouchListeners() {
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](stage::Touch* t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](stage::Touch* t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](stage::Touch* t) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](stage::Touch* t) { onTouchCancelled(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool DraggablePart::grabs(const stage::Vec2& p) const {
    const stage::Vec2 bone = skeleton->getPosition() + stage::Vec2(mainBone->worldX, mainBone->worldY);
    return p.distance(bone) < GRAB_RADIUS && isVisible();
}

bool DraggablePart::onTouchBegan(stage::Touch* touch) {
    // Still claims the touch, but leaves touchId and dragging as they were.
    if (!enabled) return true;
    const stage::Vec2 p = convertToNodeSpace(touch->getLocation());
    TapToPlace* tap = tapHook();
    if (tap && tap->touchBegan(touch, p)) return true;
    if (grabs(p)) {
        // Remembered for tap-only parts too, though dragging stays false for them.
        touchId = touch->getId();
        if (!tapOnly) {
            dragging = true;
            // The bone heads for the finger itself; the offset between the two at the grab is not
            // kept.
            dragTarget = p;
        }
        if (onPick) onPick();
        // A new grab while the pick sound is still running does not start it a second time.
        if (!pickSound.empty() && !isPlaying(pickSoundId))
            pickSoundId = SoundManager::getInstance()->playSound(pickSound, false, 1.0f);
        startLoopSound();
        // The play scene turns the drag animation on for every tool, also where it has no name.
        if (useDragAnimation && !dragAnimation.empty()) skeleton->setAnimation(0, dragAnimation, true);
        // Told last, when dragging and dragTarget are already set and onPick has run.
        if (tap && !tapOnly) tap->grabbed(touch, p);
    } else if (touch->getId() == touchId) {
        // Touch ids are reused, so a new touch with the remembered id means the earlier one is
        // over. The drag stops without onDrop or a glide home.
        dragging = false;
    }
    return true;
}

void DraggablePart::onTouchMoved(stage::Touch* touch) {
    if (!enabled || tapOnly) return;
    TapToPlace* tap = tapHook();
    if (tap && tap->touchMoved(touch, convertToNodeSpace(touch->getLocation()))) return;
    // Keeps a second finger from steering a part that another one holds.
    if (touch->getId() != touchId || !dragging) return;
    dragTarget = convertToNodeSpace(touch->getLocation());
}

void DraggablePart::onTouchEnded(stage::Touch* touch) {
    if (!enabled || tapOnly) return;
    TapToPlace* tap = tapHook();
    if (tap && tap->touchEnded(touch, false)) return;
    if (touch->getId() != touchId) return;
    // Comes before the dragging test, so the held animation ends even if dragging was switched off
    // meanwhile.
    clearDragAnimation();
    if (!dragging) return;
    // Names the base version because the override would only clear the animation again.
    DragFollower::letGo();
}

void DraggablePart::letGo() {
    clearDragAnimation();
    DragFollower::letGo();
}

void DraggablePart::onTouchCancelled(stage::Touch* touch) {
    if (!enabled || tapOnly) return;
    TapToPlace* tap = tapHook();
    if (tap && tap->touchEnded(touch, true)) return;
    if (touch->getId() != touchId) return;
    clearDragAnimation();
    if (!dragging) return;
    // Calls endDrag and not letGo: a cancelled touch still sends the part home with its sounds,
    // but must not run onDrop.
    endDrag();
    dragging = false;
    if (useDragAnimation) clearDragAnimation();
}

// Empties the track whether or not useDragAnimation is set, so any other animation playing on it
// ends too.
void DraggablePart::clearDragAnimation() { skeleton->setEmptyAnimation(0, 0.0f); }

stage::Vec2 DraggablePart::heldPoint() const { return stage::Vec2(mainBone->x, mainBone->y); }

stage::Vec2 DraggablePart::tipOffset() const {
    // World positions make the difference valid wherever the two bones hang in the skeleton: main
    // bone at (100, 50) and tip at (130, 90) give (30, 40).
    return stage::Vec2(targetBone->worldX - mainBone->worldX, targetBone->worldY - mainBone->worldY);
}

void DraggablePart::showHeld(float scale) {
    // Grown around the main bone, so the picture pulses in place.
    const stage::Vec2 pivot(mainBone->worldX, mainBone->worldY);
    skeleton->setScale(scale);
    // Scaling works from the skeleton's origin, so the shift puts the pivot back. With the pivot
    // at (200, 100) and scale 1.1 the position is (-20, -10), and the bone is drawn at 220 - 20 =
    // 200. Scale 1 gives a zero shift again.
    skeleton->setPosition(pivot * (1.0f - scale));
}

void DraggablePart::pullTowards(const stage::Vec2& target, float dt) {
    // Writes a node-space target into the bone's local position, which fits only while the bone's
    // parent adds no offset, turn or scale. At 60 frames a second the factor is 0.25: a gap of 80
    // shrinks by 20, then by 15.
    mainBone->x += (target.x - mainBone->x) * FOLLOW_RATE * dt;
    mainBone->y += (target.y - mainBone->y) * FOLLOW_RATE * dt;
}
