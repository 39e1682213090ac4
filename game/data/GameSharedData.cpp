#include "game/data/GameSharedData.h"

#include "game/scene/PointerTutorial.h"

#include <new>

namespace {
GameSharedData* instance = nullptr;
} // namespace

GameSharedData* GameSharedData::getInstance() {
    if (!instance) instance = new (std::nothrow) GameSharedData();
    return instance;
}

void GameSharedData::TurnOffHelp() {
    GameSharedData* shared = getInstance();
    if (!shared) return;
    // Copy: a pointer's Pause may not touch the list, but a caller's closure might.
    stage::Vector<PointerTutorial*> pointers = shared->helpPointers;
    for (PointerTutorial* pointer : pointers) pointer->Pause();
}
