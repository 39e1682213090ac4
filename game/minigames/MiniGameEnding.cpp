/*
 * Gives the mini-games their shared finishing effects. playBurst marks one cleared piece at once,
 * and closePopupLater queues the closing of the popup as an action on the game node.
 */
#include "game/minigames/MiniGameEnding.h"

#include "game/data/SoundManager.h"
#include "game/ui/PopupDelegates.h"

#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/time/CallFunc.h"
#include "engine/time/DelayTime.h"
#include "engine/time/RemoveSelf.h"
#include "engine/time/Sequence.h"

namespace MiniGameEnding {

void playBurst(stage::Node* game, const stage::Vec2& position) {
    // A missing particle file costs only the sparkle; both sounds still play.
    if (auto* sparkle = stage::ParticleSystem::create("res/particles/Sparkle.plist")) {
        game->addChild(sparkle, 20);
        sparkle->start();
        sparkle->setPosition(position);
        sparkle->setScale(1.0f);
        sparkle->runAction(stage::Sequence::create({stage::DelayTime::create(1.5f), stage::RemoveSelf::create()}));
    }
    SoundManager::getInstance()->playSound("res/Sounds/Magic Chimes 05.mp3", false, 0.7f);
    SoundManager::getInstance()->playSound("res/Sounds/Tools/Punch 7.mp3", false, 0.7f);
}

void closePopupLater(stage::Node* game, UICustom::PopupDelegates* const* popup) {
    // Captures the pointer to the game's field, so a popup assigned after this call is still
    // found. Each call queues its own close, so callers should reach it once per game.
    game->runAction(stage::Sequence::create({stage::DelayTime::create(CLOSE_DELAY), stage::CallFunc::create([popup] {
                                                 UICustom::PopupDelegates* host = *popup;
                                                 if (!host) {
                                                     stage::logWarning("mini-game finished with no popup to close");
                                                     return;
                                                 }
                                                 // Set before dismiss, because the popup is kept from
                                                 // being dismissed while the game is running.
                                                 host->dismissible = true;
                                                 host->dismiss(false);
                                             })}));
}

} // namespace MiniGameEnding
