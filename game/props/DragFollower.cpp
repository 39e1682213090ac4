/*
 * Carries a dragged picture after its target and back home, leaving the actual movement to the
 * subclass's pullTowards. Two schedules take turns: update follows the finger, and a keyed
 * returnUpdate replaces it after a release until a delayed action switches back. Sounds run
 * alongside, with the loop's id remembered so that it can be stopped later.
 */
#include "game/props/DragFollower.h"

#include "engine/services/AudioEngine.h"
#include "engine/time/Actions.h"
#include "game/data/PlayOptions.h"
#include "game/data/SoundManager.h"

namespace {
constexpr const char* RETURN_KEY = "returnUpdate";
} // namespace

DragFollower::DragFollower() = default;

TapToPlace& DragFollower::tapToPlace() {
    if (!tap_) tap_ = std::make_unique<TapToPlace>(*this);
    return *tap_;
}

TapToPlace* DragFollower::tapHook() {
    // Switching the option off mid-way still lets a part that is held finish or be put back.
    if (tap_ && tap_->state() != TapToPlace::State::Idle) return tap_.get();
    // With the option on, the helper is made here if it does not exist yet.
    return PlayOptions::oneTapPlay() ? &tapToPlace() : nullptr;
}

void DragFollower::update(float dt) {
    if (dragging && enabled) pullTowards(dragTarget, dt);
}

void DragFollower::returnToOriginalPosition() {
    if (!loopSound.empty()) stage::AudioEngine::stop(loopSoundId);
    if (!dropSound.empty()) SoundManager::getInstance()->playSound(dropSound, false, 1.0f);
    unscheduleUpdate();
    schedule([this](float dt) { returnUpdate(dt); }, 0.0f, RETURN_KEY);
    // The glide ends by time, not by arrival. At 60 frames a second each step leaves 0.75 of the
    // gap, so after 30 steps about 0.0002 of it remains.
    runAction(stage::Sequence::create(
        {stage::DelayTime::create(RETURN_TIME), stage::CallFunc::create([this] { turnOffSchedule(); })}));
}

void DragFollower::returnUpdate(float dt) {
    dragTarget = homePosition;
    pullTowards(homePosition, dt);
}

void DragFollower::turnOffSchedule() {
    scheduleUpdate();
    unschedule(RETURN_KEY);
}

void DragFollower::setAllowReturn(bool allow) {
    allowReturn = allow;
    if (allow) return;
    // Drops the pending switch back to following, which the next line then does at once.
    stopAllActions();
    turnOffSchedule();
}

void DragFollower::setSounds(const std::string& pick, const std::string& drop, const std::string& loop) {
    pickSound = pick;
    dropSound = drop;
    loopSound = loop;
}

void DragFollower::stopSounds() {
    if (loopSoundId != 0) stage::AudioEngine::stop(loopSoundId);
}

DragFollower::~DragFollower() { stopSounds(); }

bool DragFollower::isPlaying(int audioId) {
    return audioId != 0 && stage::AudioEngine::getState(audioId) == stage::AudioEngine::AudioState::PLAYING;
}

void DragFollower::startLoopSound() {
    // The id is kept after its sound has ended, so the engine's state decides, not a nonzero id.
    if (loopSound.empty() || isPlaying(loopSoundId)) return;
    loopSoundId = SoundManager::getInstance()->playSound(loopSound, true, 1.0f);
}

void DragFollower::letGo() {
    // Runs before endDrag reads allowReturn, so a handler that changes it decides whether this
    // release glides home.
    if (onDrop) onDrop();
    endDrag();
    dragging = false;
}

void DragFollower::endDrag() {
    if (allowReturn) {
        returnToOriginalPosition();
        return;
    }
    if (!dropSound.empty()) SoundManager::getInstance()->playSound(dropSound, false, 1.0f);
    if (!loopSound.empty()) stage::AudioEngine::stop(loopSoundId);
}
