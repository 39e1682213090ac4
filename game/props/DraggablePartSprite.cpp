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

bool DraggablePartSprite::touchBegan(stage::Touch* touch) {
    if (!enabled) return true;
    const stage::Vec2 p = convertTouchToNodeSpace(touch);
    if (p.distance(sprite->getPosition()) < GRAB_DISTANCE && isVisible()) {
        touchId = touch->getId();
        if (!tapOnly) {
            dragging = true;
            dragTarget = p;
        }
        if (onPick) onPick();
        // Unlike the skeleton part, every grab plays the pick sound.
        if (!pickSound.empty()) SoundManager::getInstance()->playSound(pickSound, false, 1.0f);
        startLoopSound();
    } else if (touch->getId() == touchId) {
        dragging = false;
    }
    return true;
}

void DraggablePartSprite::touchMoved(stage::Touch* touch) {
    if (!enabled || tapOnly || touch->getId() != touchId || !dragging) return;
    dragTarget = convertTouchToNodeSpace(touch);
}

void DraggablePartSprite::touchEnded(stage::Touch* touch, bool cancelled) {
    if (!enabled || tapOnly || touch->getId() != touchId) return;
    if (!dragging) return;
    if (!cancelled && onDrop) onDrop();
    endDrag();
    dragging = false;
}

void DraggablePartSprite::pullTowards(const stage::Vec2& target, float dt) {
    const stage::Vec2 pos = sprite->getPosition();
    sprite->setPosition(pos + (target - pos) * (FOLLOW_RATE * dt));
}

