/*
 * Runs a pointer hint as timed actions split over two nodes. `Start` queues a delay, a show and
 * one `doAction` call on this node, and `doAction` then animates the child skeleton according to
 * `mode`. The delay is read in `Start`, the mode and points only once it has passed. Two custom
 * events reach `Start` and `Pause` as well.
 */
#include "game/scene/PointerTutorial.h"

#include "game/data/Resources.h"
#include "game/data/SkeletonLoader.h"

#include "engine/events/EventDispatcher.h"
#include "engine/time/CallFunc.h"
#include "engine/time/DelayTime.h"
#include "engine/time/EaseSineInOut.h"
#include "engine/time/FadeIn.h"
#include "engine/time/FadeOut.h"
#include "engine/time/Hide.h"
#include "engine/time/MoveTo.h"
#include "engine/time/RotateBy.h"
#include "engine/time/ScaleBy.h"
#include "engine/time/Sequence.h"
#include "engine/time/Show.h"

using namespace stage;

PointerTutorial* PointerTutorial::create() { return createWithInit<PointerTutorial>(); }

bool PointerTutorial::init() {
    if (!Node::init()) return false;
    skeleton = SkeletonLoader::load(SKELETON::TUTORIAL_ARROW_JSON, SKELETON::TUTORIAL_ARROW_ATLAS, 1.0f);
    if (!skeleton) return false;
    addChild(skeleton);
    EventDispatcher* dispatcher = getEventDispatcher();
    dispatcher->addCustomEventListener(
        EVENT_START_POINTER, [this](EventCustom&) { Start(); }, this);
    dispatcher->addCustomEventListener(
        EVENT_PAUSE_POINTER, [this](EventCustom&) { Pause(); }, this);
    running = false;
    return true;
}

void PointerTutorial::Start() {
    if (running) return;
    running = true;
    setVisible(false);
    stopAllActions();
    runAction(
        Sequence::create({DelayTime::create(startDelay), Show::create(), CallFunc::create([this] { doAction(); })}));
}

void PointerTutorial::Pause() {
    // While this stays set, the next `Start` returns at once.
    running = false;
    setVisible(false);
    stopAllActions();
}

void PointerTutorial::MovePoint(const Vec2& start, const Vec2& end) {
    // Only stores the points: a glide under way keeps its old target, and mode 1 picks up the new
    // ones on its next round.
    startPoint = start;
    endPoint = end;
}

void PointerTutorial::doAction() {
    switch (mode) {
    case 0:
        skeleton->setPosition(startPoint);
        SkeletonLoader::setAnimation(skeleton, 0, "button", true);
        break;
    case 1:
        // The track-0 animation is left as it is: the glide itself is the hint.
        skeleton->setPosition(startPoint);
        // The growth and tilt below are relative, so each round starts from the base values;
        // without the reset the second round would end at 1.5 × 1.5 = 2.25.
        skeleton->setScale(1.0f);
        skeleton->setRotation(0);
        skeleton->runAction(EaseSineInOut::create(MoveTo::create(3.0f, endPoint)));
        skeleton->runAction(ScaleBy::create(3.0f, 1.5f));
        // Shown for 3.5 s and hidden for 0.5 s, so the next round starts after the 3 s glide has
        // ended. The sequence runs on this node, which is why `Pause` breaks the loop.
        runAction(Sequence::create({Show::create(), DelayTime::create(3.5f), Hide::create(), DelayTime::create(0.5f),
                                    CallFunc::create([this] { doAction(); })}));
        skeleton->runAction(EaseSineInOut::create(RotateBy::create(3.0f, startPoint.x > endPoint.x ? -15.0f : 15.0f)));
        break;
    case 2:
        skeleton->setPosition(startPoint);
        SkeletonLoader::setAnimation(skeleton, 0, "arrow", true);
        break;
    case 3:
        SkeletonLoader::setAnimation(skeleton, 0, "pointStop", false);
        skeleton->setPosition(startPoint);
        skeleton->setScale(1.25f);
        skeleton->setRotation(0);
        skeleton->setOpacity(0);
        // Ends moves left over from an earlier routine, which would otherwise compete with the new
        // sequence for the position.
        skeleton->stopAllActions();
        skeleton->runAction(
            Sequence::create({FadeIn::create(0.15f), DelayTime::create(0.35f), MoveTo::create(3.0f, endPoint),
                              DelayTime::create(0.5f), MoveTo::create(3.0f, startPoint), FadeOut::create(0.15f)}));
        break;
    default:
        break;
    }
}
