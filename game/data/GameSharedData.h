#pragma once

#include "engine/base/Vector.h"

#include <cstdint>
#include <string>

class PointerTutorial;

/// The in-memory state scenes hand to one another while the game runs. Not saved: after a restart
/// `lvl` is 1 and `sceneType` 0 until level select sets them. Fields are public; scenes read and
/// write them directly. Main thread only.
class GameSharedData {
  public:
    /// The singleton, made on first use with the initial values below; never destroyed.
    static GameSharedData* getInstance();
    /// Pauses (hides and stops) every help pointer in list order. Nothing happens on an empty list.
    static void TurnOffHelp();

    /// The help pointers of the current play scene (retained; removing releases).
    stage::Vector<PointerTutorial*> helpPointers;
    /// Kind of play scene the next game scene builds: 0 hospital, 1 kitchen, 2 playground, 3 toilet.
    int32_t sceneType = 0;
    /// The level being played, 1 … 15.
    int32_t lvl = 1;
    /// The food the pet asks for in the kitchen.
    std::string requestedFood;

  private:
    GameSharedData() = default;
};
