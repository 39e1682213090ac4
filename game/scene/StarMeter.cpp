/*
 * Turns award events into a star that flies to the icon and, on landing, into points that a tween
 * carries onto the bar. Each tick of that tween goes through one update function, which also
 * decides when the end event is due. `points` is the target, while the bar's percent trails behind
 * it until the tween catches up.
 */
#include "game/scene/StarMeter.h"

#include "game/data/GameData.h"
#include "game/data/SoundManager.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionFloat.h"
#include "engine/time/CallFunc.h"
#include "engine/time/DelayTime.h"
#include "engine/time/EaseSineOut.h"
#include "engine/time/MoveTo.h"
#include "engine/time/RemoveSelf.h"
#include "engine/time/Repeat.h"
#include "engine/time/RotateTo.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Slider.h"

using namespace stage;

namespace {
constexpr const char* BAR_IMAGE = "res/Star/starBg.png";
constexpr const char* PROGRESS_IMAGE = "res/Star/starMiddle.png";
constexpr const char* STAR_IMAGE = "res/Star/star.png";
constexpr const char* AWARD_SOUND = "res/Sounds/Magic Chimes 10.mp3";
constexpr const char* POINTS_SOUND = "res/Sounds/Magic Chimes 05.mp3";
constexpr float STAR_VOLUME = 0.7f;
constexpr float ICON_X = 180;
constexpr float FLIGHT_TIME = 0.25f;
constexpr float FILL_TIME = 1.0f;
} // namespace

StarMeter* StarMeter::create() { return createWithInit<StarMeter>(); }

bool StarMeter::init() {
    if (!Node::init()) return false;

    bar = Slider::create(BAR_IMAGE, PROGRESS_IMAGE);
    bar->setTouchEnabled(false);
    bar->setPercent(0);
    addChild(bar);

    starIcon = Sprite::create(STAR_IMAGE);
    addChild(starIcon);
    starIcon->setPositionX(ICON_X);

    shakeStar();

    getEventDispatcher()->addCustomEventListener(
        EVENT_AWARD_STAR, [this](EventCustom&) { awardStar(); }, this);
    return true;
}

void StarMeter::shakeStar() {
    // A wiggle cut short would leave the icon tilted, so the old one is stopped and the angle
    // reset first.
    starIcon->stopAllActions();
    starIcon->setRotation(0);
    starIcon->runAction(Repeat::create(
        Sequence::create({RotateTo::create(0.05f, 20), RotateTo::create(0.1f, -20), RotateTo::create(0.05f, 0)}), 3));
}

void StarMeter::awardStar() {
    Sprite* star = Sprite::create(STAR_IMAGE);
    addChild(star);
    const Size& design = GameData::getInstance()->designSize;
    // The star is a child of the meter, so the meter's own position is subtracted: with a 960 ×
    // 640 design and the meter at (100, 600), it starts at (380, -280).
    star->setPosition(design.width / 2 - getPositionX(), design.height / 2 - getPositionY());
    SoundManager::getInstance()->playSound(AWARD_SOUND, false, STAR_VOLUME);
    // Points count only on landing; the star then rests on the icon for 0.1 s before removing
    // itself.
    star->runAction(Sequence::create({MoveTo::create(FLIGHT_TIME, starIcon->getPosition()), CallFunc::create([this] {
                                          shakeStar();
                                          addPoints(POINTS_PER_STAR);
                                      }),
                                      DelayTime::create(0.1f), RemoveSelf::create()}));
}

void StarMeter::addPoints(float amount) {
    points += amount;
    SoundManager::getInstance()->playSound(POINTS_SOUND, false, STAR_VOLUME);
    const float from = static_cast<float>(bar->getPercent());
    runAction(EaseSineOut::create(ActionFloat::create(FILL_TIME, from, points, [this](float v) { updateBar(v); })));
}

void StarMeter::updateBar(float value) {
    // The cast drops the fraction, so 88.9 shows as 88 and does not yet reach the threshold.
    bar->setPercent(static_cast<int>(value));
    if (value >= END_THRESHOLD && !ended) {
        // Set before the dispatch, so a listener that causes another update cannot send the event
        // twice. Six stars make 90 points, so the sixth fill is the one that crosses 89.
        ended = true;
        // The bar keeps the value of this tick.
        stopAllActions();
        getEventDispatcher()->dispatchCustomEvent(EVENT_END);
    }
}
