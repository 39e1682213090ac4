#include "game/data/PlayerPrefs.h"

#include "engine/services/SettingsStore.h"

namespace {
stage::SettingsStore* store() { return stage::SettingsStore::getInstance(); }
} // namespace

std::string PlayerPrefs::completedKeyForBuilding(int building) {
    return "Building" + std::to_string(building) + "LevelsCompleted";
}

void PlayerPrefs::initialize() {
    stage::SettingsStore* s = store();
    // Writing the 0 back makes the key exist, so other tools see building 1's progress.
    const std::string first = completedKeyForBuilding(1);
    if (s->getIntegerForKey(first, 0) == 0) s->setIntegerForKey(first, 0);
    if (s->getIntegerForKey("Level", 0) == 0) s->setIntegerForKey("Level", 1);
    if (s->getIntegerForKey("CurrentBuilding", 0) == 0) s->setIntegerForKey("CurrentBuilding", 1);
    s->flush();
}

int PlayerPrefs::getCompletedLevelsOnCurrentBuilding() {
    stage::SettingsStore* s = store();
    return s->getIntegerForKey(completedKeyForBuilding(s->getIntegerForKey("CurrentBuilding", 0)), 0);
}

void PlayerPrefs::setCompletedLevelsOnCurrentBuilding(int levels) {
    stage::SettingsStore* s = store();
    s->setIntegerForKey(completedKeyForBuilding(s->getIntegerForKey("CurrentBuilding", 0)), levels);
}

void PlayerPrefs::deleteAll() {
    stage::SettingsStore* s = store();
    s->deleteValueForKey("LevelsCompleted");
    s->deleteValueForKey("Level");
    s->deleteValueForKey(completedKeyForBuilding(1));
    s->deleteValueForKey(completedKeyForBuilding(2));
}
