/*
 * Lays a modal layer over the scene and takes it down once. `init` makes the veil and `container`
 * before it calls `show`, which fades the content. Touches beyond the panel and the Back key both
 * end in `dismiss`, where `dismissible` and `dismissing_` decide whether anything happens. Layer,
 * veil and content fade by separate actions of equal length, and an animated removal waits at the
 * end of the layer's own.
 */
#include "game/ui/PopupDelegates.h"

#include "game/data/Resources.h"
#include "game/data/SoundManager.h"
#include "game/ui/BackKey.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/time/FadeTo.h"
#include "engine/time/RemoveSelf.h"
#include "engine/time/Sequence.h"

using namespace stage;

namespace UICustom {

namespace {
constexpr const char* VEIL_IMAGE = "res/UI/white.png";
constexpr float FADE_TIME = 0.15f;
constexpr uint8_t SHOWN_OPACITY = 150;
constexpr uint8_t VEIL_OPACITY = 100;
constexpr float VEIL_SCALE = 2000;
constexpr int VEIL_Z = -10;
// Lets a content fade be stopped without ending other actions on `container`.
constexpr int CONTENT_FADE_TAG = 0x70f;
} // namespace

PopupDelegates* PopupDelegates::create() { return createWithInit<PopupDelegates>(); }

PopupDelegates::~PopupDelegates() = default;

bool PopupDelegates::init() {
    if (!Layer::init()) return false;

    veil_ = Sprite::create(VEIL_IMAGE);
    veil_->setOpacity(0);
    veil_->runAction(FadeTo::create(FADE_TIME, VEIL_OPACITY));
    veil_->setScale(VEIL_SCALE);
    veil_->setPosition(Vec2::ZERO);
    veil_->setColor(Color3B::BLACK);
    addChild(veil_, VEIL_Z);

    // Made before the fade-in, which fades it.
    container = Node::create();
    addChild(container);
    Size win = Director::getInstance()->getWinSize();
    container->setPosition(win.width / 2, win.height / 2);

    setOpacity(0);
    show(true);

    setUpTouches();
    // Back closes it as a touch beyond the panel does; a popup that may not close still keeps the key.
    common::onBackKey(this, [this] { dismiss(true); });
    return true;
}

void PopupDelegates::show(bool animated) {
    // A layer's opacity does not reach its children, so the content fades by itself.
    container->stopActionByTag(CONTENT_FADE_TAG);
    if (animated) {
        runAction(FadeTo::create(FADE_TIME, SHOWN_OPACITY));
        container->setOpacity(0);
        fadeContent(255);
    } else {
        setOpacity(SHOWN_OPACITY);
        container->setOpacity(255);
    }
}

void PopupDelegates::fadeContent(uint8_t opacity) {
    Action* fade = FadeTo::create(FADE_TIME, opacity);
    fade->setTag(CONTENT_FADE_TAG);
    container->runAction(fade);
}

void PopupDelegates::setUpTouches() {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool PopupDelegates::onTouchBegan(Touch* touch) {
    // A `background` outside the tree has no space to test in, so the touch counts as beyond it.
    if (background && background->getParent()) {
        Vec2 p = background->getParent()->convertToNodeSpace(touch->getLocation());
        if (background->getBoundingBox().containsPoint(p)) return true;
    }
    dismiss(true);
    // Claiming the touch is what makes the listener swallow it, so this holds even when `dismiss`
    // refuses.
    return true;
}

void PopupDelegates::setDismissCallback(const Callback& callback) { dismissCallback = callback; }

void PopupDelegates::dismiss(bool animated) {
    if (!dismissible || dismissing_) return;
    // Set before the callback runs, so a callback that calls `dismiss` again returns at the check
    // above.
    dismissing_ = true;
    // The callback may drop the last outside reference (a host removing it, a scene change).
    RefPtr<PopupDelegates> keep(this);

    SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f);
    if (dismissCallback) {
        // The copy keeps the running function alive if it replaces `dismissCallback` through
        // `setDismissCallback`.
        Callback callback = dismissCallback;
        callback();
    }
    if (animated) {
        // A dismissal within the first 0.15 s would otherwise leave the fade-in and the fade-out
        // both setting the content's opacity.
        container->stopActionByTag(CONTENT_FADE_TAG);
        fadeContent(0);
        if (veil_) veil_->runAction(FadeTo::create(FADE_TIME, 0));
        runAction(Sequence::create({FadeTo::create(FADE_TIME, 0), RemoveSelf::create()}));
    } else {
        stopAllActions();
        removeFromParentAndCleanup(true);
    }
}

} // namespace UICustom
