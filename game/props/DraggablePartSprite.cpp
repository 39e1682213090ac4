/*
 * Lets a finger drag a plain picture, with the sprite's own position as the thing that moves. A
 * touch goes to tap-to-place first and otherwise grabs the part if it lands close enough; moves
 * then set dragTarget, and the inherited per-frame step brings the sprite there. Lift and cancel
 * share one handler that differs only in whether onDrop runs. The sprite has to be created before
 * touches or frames arrive.
 */
#include "game/props/DraggablePartSprite.h"

#include "game/data/SoundManager.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/time/CallFunc.h"
#include "engine/time/DelayTime.h"
#include "engine/time/Sequence.h"

#include <new>

DraggablePartSprite* DraggablePartSprite::createFromFileName(const std::string& name) {
    auto* part = new (std::nothrow) DraggablePartSprite();
    if (!part) return nullptr;
    if (!part->initAnimation(name) || !part->init()) {
        // Not in the autorelease pool at this point, so a failed part is deleted by hand.
        delete part;
        return nullptr;
    }
    part->autorelease();
    return part;
}

DraggablePartSprite::~DraggablePartSprite() = default;

bool DraggablePartSprite::initFromFileName(const std::string& name) { return initAnimation(name) && init(); }

bool DraggablePartSprite::initAnimation(const std::string& name) {
    sprite = stage::Sprite::create(name);
    if (!sprite) return false;
    addChild(sprite);
    // Read once, right after creation; moving the sprite later does not change where it glides
    // back to.
    homePosition = sprite->getPosition();
    return true;
}

bool DraggablePartSprite::init() {
    CreateTouchListeners();
    scheduleUpdate();
    return true;
}

void DraggablePartSprite::CreateTouchListeners() {
    auto* listener = stage::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](stage::Touch* t) { return touchBegan(t); };
    listener->onTouchMoved = [this](stage::Touch* t) { touchMoved(t); };
    listener->onTouchEnded = [this](stage::Touch* t) { touchEnded(t, false); };
    listener->onTouchCancelled = [this](stage::Touch* t) { touchEnded(t, true); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool DraggablePartSprite::grabs(const stage::Vec2& p) const {
    // Measured from the sprite's position, so the size of the picture plays no part. A touch at
    // exactly GRAB_DISTANCE misses.
    return p.distance(sprite->getPosition()) < GRAB_DISTANCE && isVisible();
}

bool DraggablePartSprite::touchBegan(stage::Touch* touch) {
    if (!enabled) return true;
    const stage::Vec2 p = convertTouchToNodeSpace(touch);
    TapToPlace* tap = tapHook();
    if (tap && tap->touchBegan(touch, p)) return true;
    if (grabs(p)) {
        touchId = touch->getId();
        if (!tapOnly) {
            dragging = true;
            // The sprite is drawn to the touch point itself, not held at the offset where it was
            // grabbed.
            dragTarget = p;
        }
        if (onPick) onPick();
        // Unlike the skeleton part, every grab plays the pick sound.
        if (!pickSound.empty()) SoundManager::getInstance()->playSound(pickSound, false, 1.0f);
        startLoopSound();
        if (tap && !tapOnly) tap->grabbed(touch, p);
    } else if (touch->getId() == touchId) {
        // The remembered id has come back on a touch that missed, so the earlier drag is over; it
        // ends here without sounds or a return.
        dragging = false;
    }
    return true;
}

void DraggablePartSprite::touchMoved(stage::Touch* touch) {
    if (!enabled || tapOnly) return;
    TapToPlace* tap = tapHook();
    if (tap && tap->touchMoved(touch, convertTouchToNodeSpace(touch))) return;
    if (touch->getId() != touchId || !dragging) return;
    dragTarget = convertTouchToNodeSpace(touch);
}

void DraggablePartSprite::touchEnded(stage::Touch* touch, bool cancelled) {
    if (!enabled || tapOnly) return;
    TapToPlace* tap = tapHook();
    if (tap && tap->touchEnded(touch, cancelled)) return;
    // Another finger lifting must not end the drag of the one that holds the part.
    if (touch->getId() != touchId) return;
    if (!dragging) return;
    // Comes before endDrag so that a handler can still change allowReturn, and while dragging is
    // still true.
    if (!cancelled && onDrop) onDrop();
    endDrag();
    dragging = false;
}

stage::Vec2 DraggablePartSprite::heldPoint() const { return sprite->getPosition(); }

// The sprite's position stays as it is, so heldPoint is unaffected and no shift is needed.
void DraggablePartSprite::showHeld(float scale) { sprite->setScale(scale); }

void DraggablePartSprite::pullTowards(const stage::Vec2& target, float dt) {
    const stage::Vec2 pos = sprite->getPosition();
    // Closes a share of the remaining gap, so steps get smaller near the target: with dt 0.02 the
    // share is 0.3, and a gap of 100 becomes 70, then 49.
    sprite->setPosition(pos + (target - pos) * (FOLLOW_RATE * dt));
}
