/*
 * Builds a showcase scene once, in `init`, and from then on reacts only to touches. Nearly
 * everything sits on one layer of 1920 × 1080 points that is scaled and centred in the window, so
 * positions below are in those points; only the background is placed in window coordinates. Depth
 * comes from the z-orders. The touch listener moves the marker and counts touches, sharing
 * `marker_` and `touches_` with the getters.
 */
#include "host/DemoScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Actions.h"
#include "engine/ui/ImageView.h"

#include <algorithm>

namespace lumaro_host {

using namespace stage;

DemoScene* DemoScene::create() { return createWithInit<DemoScene>(); }

bool DemoScene::init() {
    if (!Scene::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    // The smaller ratio makes the whole layer fit. A 2400 × 1080 window gives min(1.25, 1) = 1,
    // which leaves bars of (2400 - 1920) / 2 = 240 pixels left and right.
    const float scale = std::min(win.width / 1920, win.height / 1080);

    Layer* layer = Layer::create();
    layer->setContentSize({1920, 1080});
    layer->setScale(scale);
    layer->setPosition((win.width - 1920 * scale) / 2, (win.height - 1080 * scale) / 2);
    addChild(layer);

    // The background covers the whole window, bars included.
    Sprite* bg = Sprite::create("res/SelectBuilding/bg.png");
    bg->setPosition(win.width / 2, win.height / 2);
    // The larger ratio covers the window and crops the excess. A picture that did not load has no
    // width, and dividing by it must be avoided.
    if (bg->getContentSize().width > 0)
        bg->setScale(std::max(win.width / bg->getContentSize().width, win.height / bg->getContentSize().height));
    addChild(bg, -10);

    // Buildings in front of each other: z-order, not the order of adding, decides.
    Sprite* b2 = Sprite::create("res/SelectBuilding/b2.png");
    b2->setPosition(1300, 470);
    layer->addChild(b2, 2);
    Sprite* b1 = Sprite::create("res/SelectBuilding/b1.png");
    b1->setPosition(620, 470);
    layer->addChild(b1, 1);

    Sprite* play = Sprite::create("res/UI/playButton1.png");
    play->setPosition(960, 200);
    // Each round ends at the scale of 1.0 where the next begins, so the 1.2 second pulse repeats
    // without a jump.
    play->runAction(RepeatForever::create(Sequence::create(
        {EaseSineInOut::create(ScaleTo::create(0.6f, 1.1f)), EaseSineInOut::create(ScaleTo::create(0.6f, 1.0f))})));
    layer->addChild(play, 5);

    // A grey twin of a building, clipped to its lower half.
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(1640, 120, 260, 200));
    // The clip's top edge is at 120 + 200 = 320, the same height as the centre of the grey
    // picture, so what lies above the centre is cut off.
    layer->addChild(clip, 3);
    Sprite* grey = Sprite::create("res/SelectBuilding/b1.png");
    grey->setPosition(1770, 320);
    grey->setScale(0.5f);
    grey->setGreyscale(true);
    clip->addChild(grey);

    // Two pets of the shared pet skeleton, each in its own skin and animation, in front of the buildings.
    const char* skins[] = {"Puppy", "Kitty"};
    const char* animations[] = {"HappyJump", "dance"};
    for (int i = 0; i < 2; ++i) {
        SkeletonAnimation* pet = SkeletonAnimation::createWithJsonFile("res/Pets/Pets.json", "res/Pets/Pets.atlas");
        // Both pets come from the same two files, so when the first fails the second is not tried.
        if (!pet->isLoaded()) break;
        pet->setSkin(skins[i]);
        pet->setAnimation(0, animations[i], true);
        pet->setPosition(i == 0 ? 260.f : 1660.f, 180);
        pet->setScale(0.8f);
        layer->addChild(pet, 20);
    }

    // A small rounded panel stretched wide behind the title: its corners keep their shape.
    ImageView* panel = ImageView::create("res/UI/optionsBg.png");
    panel->setScale9Enabled(true);
    panel->setCapInsets(Rect(40, 40, 300, 80));
    panel->setContentSize({1000, 250});
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(960, 900);
    layer->addChild(panel, 9);

    title_ = Label::createWithTTF("Lumaro", "fonts/Dimbo Regular.ttf", 150);
    title_->setTextColor(Color4B(255, 214, 64, 255));
    title_->enableOutline(Color4B(120, 50, 10, 255), 6);
    title_->enableShadow(Color4B(0, 0, 0, 160), Size(6, -8));
    title_->setPosition(960, 900);
    layer->addChild(title_, 10);

    sparkle_ = ParticleSystem::create("res/particles/FullScreenSparkle.plist");
    // The effect may be missing; `sparkle_` then stays null, and callers of `getSparkle` must
    // expect that.
    if (sparkle_) {
        sparkle_->setPosition(960, 540);
        sparkle_->setScale(2.0f);
        layer->addChild(sparkle_, 100);
    }

    marker_ = Sprite::create("res/UI/white.png");
    // Makes the marker 48 points wide whatever the size of its picture, and skips the division
    // when the picture is missing.
    if (marker_->getContentSize().width > 0) marker_->setScale(48 / marker_->getContentSize().width);
    marker_->setColor(Color3B{255, 80, 160});
    marker_->setOpacity(200);
    marker_->setVisible(false);
    // Above the pets (20) and the title (10), but below the sparkle (100).
    layer->addChild(marker_, 50);

    auto* listener = EventListenerTouchOneByOne::create();
    // Touch locations are converted into the layer's points, since the marker is its child. The
    // lambda keeps a plain pointer to the layer, which the scene holds as a child.
    auto follow = [this, layer](Touch* t) {
        ++touches_;
        marker_->setVisible(true);
        marker_->setPosition(layer->convertToNodeSpace(t->getLocation()));
    };
    // Returning true claims the touch; without it the listener would get no moves and no end for
    // that finger.
    listener->onTouchBegan = [follow](Touch* t) {
        follow(t);
        return true;
    };
    listener->onTouchMoved = follow;
    // The marker is moved first, so the logged position is the final one, in layer points.
    listener->onTouchEnded = [this, follow](Touch* t) {
        follow(t);
        Vec2 p = marker_->getPosition();
        stage::log("demo: touch ended at (%.0f, %.0f)", p.x, p.y);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

} // namespace lumaro_host
