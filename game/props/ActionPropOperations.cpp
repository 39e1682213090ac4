// How each step type of a tool's script behaves: the callbacks `addAction` installs.
#include "game/data/PlayerPrefs.h"
#include "game/props/ActionProp.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/LoadFailures.h"
#include "engine/services/SettingsStore.h"
#include "engine/time/CallFunc.h"
#include "engine/time/DelayTime.h"
#include "engine/time/MoveTo.h"
#include "engine/time/RemoveSelf.h"
#include "engine/time/Sequence.h"
#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/data/Resources.h"
#include "game/data/SoundManager.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MiniGameEnding.h"
#include "game/minigames/MiniGameX.h"
#include "game/scene/Panel.h"
#include "game/scene/StarMeter.h"
#include "game/ui/PopupDelegates.h"
#include "spine/Bone.h"
#include "spine/TrackEntry.h"

#include <cstdlib>

namespace {

constexpr const char* PLATE = "res/Props/plate.png";
constexpr float PLATE_SLIDE = 0.25f;
constexpr int PLAYGROUND = 2;
// The game's order is the largest 32-bit value and the popup's is five below it, so they draw
// above siblings with ordinary orders.
constexpr int POPUP_Z = 2147483642;
constexpr int GAME_Z = 2147483647;

void dispatch(const char* event) { stage::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event); }

void whoosh() { SoundManager::getInstance()->playSound(SOUND::WHOOSH, false, 1.0f); }

void helpOff() { GameSharedData::TurnOffHelp(); }

// lrand48 scaled to [0, 1).
float draw01() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }
} // namespace

// The record is moved into the script last, after the finishing routine and the installers have
// read it. Callbacks that the type needs replace ones the caller had set; the others are kept. An
// unknown type is still added, without new callbacks.
void ActionProp::addAction(ActionOperation op) {
    onFinished = finishingRoutine(op.fadeSlotName, op.finishAnimation);
    installCallbacks(op);
    operations.push_back(std::move(op));
}

void ActionProp::installCallbacks(ActionOperation& op) {
    // Copied so that the callbacks own the name after the record has been moved.
    const std::string base = op.boneName;
    auto helpWithSlots = [this, base] { checkHelp(base, true, true); };
    switch (op.type) {
    case ActionOperation::TAP_PLAY:
        installTapPlay(op);
        break;
    case ActionOperation::SWAP_ATTACHMENT:
        op.onStart = helpWithSlots;
        op.onTouch = helpWithSlots;
        op.onRelease = helpOff;
        // Runs after the swap but before the index advances, so the pointers are laid out again on
        // the targets that still show the base name.
        op.onEnd = helpWithSlots;
        break;
    case ActionOperation::PUT_ON_PLATE:
        installPlate(op);
        break;
    case ActionOperation::APPLY_TO_BONE:
        installApplyToBone(op);
        break;
    case ActionOperation::RUB_OFF:
    case ActionOperation::RUB_ON:
        op.onStart = helpWithSlots;
        op.onTouch = helpWithSlots;
        op.onRelease = helpOff;
        break;
    case ActionOperation::MINI_GAME:
        installGame(op, false);
        break;
    case ActionOperation::PARTS_GAME:
        installGame(op, true);
        break;
    default:
        break;
    }
}

// --- TAP_PLAY ------------------------------------------------------------------------------------

void ActionProp::installTapPlay(ActionOperation& op) {
    tapOnly = true;
    // Copied before the callbacks are set, so the stored touch callback does not contain itself.
    const ActionOperation record = op;
    op.onTouch = [this, record] { playTap(record); };
    op.onEnd = [this] {
        if (GameSharedData::getInstance()->sceneType == PLAYGROUND) {
            dispatch(Panel::EVENT_ENABLE_ALL);
            dispatch(StarMeter::EVENT_AWARD_STAR);
        }
        // Allows the next tap; playTap ignores touches while this is true.
        busy = false;
    };
}

void ActionProp::setRootBone(const stage::Vec2& local) {
    if (spine::Bone* root = skeleton->findBone("root")) {
        root->x = local.x;
        root->y = local.y;
    }
}

void ActionProp::playHappySound() {
    const int building = PlayerPrefs::getCurrentBuilding();
    const int level = GameSharedData::getInstance()->lvl;
    const stage::ValueMap record = GameData::getInstance()->getLevelFromBuilding(building, level);
    const auto it = record.find("HappySound");
    if (it == record.end()) {
        if (stage::LoadFailures::remember(stage::format("catalogue:%d/%d/HappySound", building, level)))
            stage::logError("ActionProp: level %d of building %d has no \"HappySound\"", level, building);
        return;
    }
    SoundManager::getInstance()->playSound(std::string(SOUND::ANIMAL_SOUNDS_DIR) + it->second.asString(), false, 0.25f);
}

void ActionProp::playTap(const ActionOperation& op) {
    // One tap must play out before another starts, or two completion listeners could both end the
    // step.
    if (busy || !pet) return;
    busy = true;
    dispatch(Panel::EVENT_DISABLE_ALL);
    dispatch(Panel::EVENT_DISABLE_NAVIGATION);
    spine::TrackEntry* action = skeleton->setAnimation(0, "Action1", false);
    // The toy plays over the pet.
    stage::Vec2 over = pet->getPosition();
    // The pet's position is in its parent's space, while the root bone needs the tool's own. Only
    // the bone is moved, so the tool's node stays where it was and resetting the bone to (0, 0)
    // brings the picture back.
    if (stage::Node* parent = pet->getParent()) over = convertToNodeSpace(parent->convertToWorldSpace(over));
    setRootBone(over);
    playHappySound();
    // Either dance has an even chance. When the step names a reaction, that animation replaces the
    // dance on the same track just below.
    pet->setAnimation(0, draw01() < 0.5f ? "dance3" : "HappyJump", true);

    if (!op.attachmentName.empty()) {
        // The pet may outlive the tool: its listener keeps the tool alive until the entry is gone.
        stage::RefPtr<ActionProp> self(this);
        // With a reaction, the pet's animation sets the length of the step and the script moves on
        // afterwards; without one, the tool's own animation does and the step can be repeated.
        spine::TrackEntry* reaction = pet->setAnimation(0, op.attachmentName, false);
        auto done = [self](spine::TrackEntry*) {
            dispatch(Panel::EVENT_ENABLE_NAVIGATION);
            self->pet->setAnimation(0, "Upset", true);
            self->setRootBone(stage::Vec2(0, 0));
            self->NextAction();
        };
        // Without a track entry no completion would come and busy would stay set, so the ending
        // runs directly.
        if (reaction) pet->setTrackCompleteListener(reaction, done);
        else done(nullptr);
        return;
    }
    // The tool's own skeleton ends with the tool, so no reference is needed here.
    auto done = [this](spine::TrackEntry*) {
        skeleton->setAnimation(0, "IdleActive", false);
        setRootBone(stage::Vec2(0, 0));
        pet->setAnimation(0, "Happy", true);
        NextAction();
        // Returns to the step just ended so the toy can be tapped again. In a script of one step
        // the index goes 0, 1 and back to 0, and each tap runs the whole completion, events
        // included.
        stepBack();
    };
    if (action) skeleton->setTrackCompleteListener(action, done);
    else done(nullptr);
}

// --- PUT_ON_PLATE --------------------------------------------------------------------------------

void ActionProp::installPlate(ActionOperation& op) {
    stage::Node* parent = getParent();
    // The callbacks share this reference, so the sprite outlives its removal from the parent. It
    // stays null without a parent or a picture, and the step then works without a visible plate.
    stage::RefPtr<stage::Sprite> plate;
    if (!parent) {
        stage::logError("ActionProp: \"%s\" has no parent for its plate; add the tool before its plate step",
                        fileName.c_str());
    } else if ((plate = stage::Sprite::create(PLATE))) {
        parent->addChild(plate.get(), -1);
        plate->setPosition(-plate->getContentSize().width / 2, PLATE_Y);
    }
    // Both helpers read the plate without a check, so they may be called only when it exists. A
    // plate 260 wide waits at x = -130 and slides in to x = 130.
    auto away = [plate] { return stage::Vec2(-plate->getContentSize().width / 2, PLATE_Y); };
    auto shown = [plate] { return stage::Vec2(plate->getContentSize().width / 2, PLATE_Y); };

    op.onStart = [plate, away, shown] {
        helpOff();
        if (plate) {
            // Put back at the start first, so the slide begins outside even if an earlier one was
            // interrupted.
            plate->setPosition(away());
            plate->runAction(stage::MoveTo::create(PLATE_SLIDE, shown()));
        }
        whoosh();
    };
    op.onRelease = [this, plate, away] {
        // Lifting the finger before the plate is reached abandons the step. If the earlier step
        // picked "Thorn2" and this step's base name is "Thorn", that slot shows "Thorn" again,
        // which lets the pick-up match it once more.
        if (hasCurrentStep() && operations[currentStep].type == ActionOperation::PUT_ON_PLATE) {
            // The picked item goes back onto the pet.
            if (pet && pet->findSlot(currentSlot)) pet->setAttachment(currentSlot, operations[currentStep].boneName);
            if (plate) plate->runAction(stage::MoveTo::create(PLATE_SLIDE, away()));
            whoosh();
            // Must follow the lines above, which read the plate step's record through the current
            // index.
            stepBack();
        }
        helpOff();
    };
    const std::string picture = op.attachmentName;
    op.onEnd = [plate, away, picture] {
        helpOff();
        if (!plate) return;
        plate->setTexture(picture);
        // The finished picture stays for a second before the plate leaves. Removal comes last in
        // the sequence, since removing the sprite earlier would cut the slide short.
        plate->runAction(
            stage::Sequence::create({stage::DelayTime::create(1.0f), stage::CallFunc::create(whoosh),
                                     stage::MoveTo::create(PLATE_SLIDE, away()), stage::RemoveSelf::create()}));
    };
}

// --- APPLY_TO_BONE -------------------------------------------------------------------------------

void ActionProp::installApplyToBone(ActionOperation& op) {
    const std::string base = op.boneName;
    const std::string reaction = op.attachmentName;
    const bool food = op.isFood;
    // Slots are not looked at, because a target such as a mouth needs only a bone.
    op.onStart = [this, base] { checkHelp(base, true, false); };
    op.onTouch = [this, base, reaction] {
        checkHelp(base, true, false);
        if (reaction.empty() || !pet) return;
        // Both directions are set before the reaction starts, giving a 0.04 s blend into it and
        // back to "Happy" on release.
        pet->setMix("Happy", reaction, 0.04f);
        pet->setMix(reaction, "Happy", 0.04f);
        pet->setAnimation(0, reaction, true);
    };
    // Runs only for steps with playAction, so food without that flag is never marked as eaten
    // here.
    op.onReach = [this, food] {
        if (!food || !pet) return;
        pet->setAnimation(0, "Eating", true);
        // Queued behind the looping "Eating", so "Happy" follows once the eating has played
        // through.
        pet->addAnimation(0, "Happy", true, 0.0f);
        eaten = true;
    };
    op.onRelease = [this, reaction] {
        helpOff();
        if (!reaction.empty() && pet) pet->setAnimation(0, "Happy", true);
    };
}

// --- MINI_GAME, PARTS_GAME -----------------------------------------------------------------------

void ActionProp::installGame(ActionOperation& op, bool partsGame) {
    tapOnly = true;
    const ActionOperation record = op;
    op.onTouch = [this, record, partsGame] { openGame(record, partsGame); };
    // The popup's dismissal reaches this through NextAction, which is what ends the busy state set
    // in openGame.
    op.onEnd = [this] { busy = false; };
}

void ActionProp::openGame(const ActionOperation& op, bool partsGame) {
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto* popup = UICustom::PopupDelegates::create();
    if (!popup) {
        stage::logError("ActionProp: the popup for the game of \"%s\" could not be made", fileName.c_str());
        return;
    }
    // Nothing on the tool changes until both the scene and the popup exist, so the early returns
    // leave it ready for another touch.
    busy = true;
    skeleton->setVisible(false);
    scene->addChild(popup, POPUP_Z);
    // Locked while the game is open; the game receives the popup pointer below so that it can
    // close it.
    popup->dismissible = false;
    // Dismissal ends the step whether the game closed the popup or the fallback at the end did.
    popup->setDismissCallback([this] { NextAction(); });
    stage::Node* game = nullptr;
    if (partsGame) {
        if (auto* parts = MiniGameX::create()) {
            popup->container->addChild(parts, GAME_Z);
            parts->popup = popup;
            game = parts;
        }
    } else if (auto* board = MiniGame::create()) {
        popup->container->addChild(board, GAME_Z);
        board->setType(static_cast<MiniGame::GAME_TYPE>(op.miniGameType));
        board->popup = popup;
        game = board;
    }
    if (!game) {
        // No game to win: close it a second later, as a game that cannot be played does, rather than
        // trapping the player or waiting for a tap meant for something else.
        stage::logError("ActionProp: the %s of \"%s\" could not be created; closing it",
                        partsGame ? "parts game" : "mini-game", fileName.c_str());
        // The delay runs on the popup itself, so the plain pointer in the callback is valid
        // whenever it fires.
        popup->runAction(stage::Sequence::create(
            {stage::DelayTime::create(MiniGameEnding::CLOSE_DELAY), stage::CallFunc::create([popup] {
                 // Lifts the lock set above before closing; the dismiss callback then moves the
                 // script on.
                 popup->dismissible = true;
                 popup->dismiss(false);
             })}));
    }
}
