/*
 * Reads and writes level progress in the settings store, with a separate count key for each
 * building. The count functions first look up the current building and build their key from it, so
 * the building has to be set before a count is read or written. Reads clamp the count, while
 * writes store it as given.
 */
#include "game/data/PlayerPrefs.h"
#include "game/data/SettingsKeys.h"

#include "engine/base/Log.h"
#include "engine/services/SettingsStore.h"

#include <algorithm>
#include <set>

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
    // An absent key and a stored 0 read alike here, so both become 1; another value is kept.
    if (s->getIntegerForKey(SETTINGSKEY::LEVEL, 0) == 0) s->setIntegerForKey(SETTINGSKEY::LEVEL, 1);
    if (s->getIntegerForKey(SETTINGSKEY::CURRENT_BUILDING, 0) == 0)
        s->setIntegerForKey(SETTINGSKEY::CURRENT_BUILDING, 1);
    s->flush();
}

int PlayerPrefs::getCompletedLevelsOnCurrentBuilding() {
    stage::SettingsStore* s = store();
    const std::string key = completedKeyForBuilding(getCurrentBuilding());
    const int stored = s->getIntegerForKey(key, 0);
    // Callers add to the count and compare level numbers with it: a file's value must not overflow that.
    const int count = std::clamp(stored, 0, LEVELS_PER_BUILDING);
    // The set lasts for the whole run, and insert tells whether the pair is new. A stored 40
    // counts as 15 and a stored -3 as 0.
    static std::set<std::pair<std::string, int>> reported;
    if (count != stored && reported.insert({key, stored}).second)
        stage::logWarning("settings key \"%s\" holds %d, outside 0 to %d; counting %d level(s) as completed",
                          key.c_str(), stored, LEVELS_PER_BUILDING, count);
    return count;
}

void PlayerPrefs::setCompletedLevelsOnCurrentBuilding(int levels) {
    stage::SettingsStore* s = store();
    s->setIntegerForKey(completedKeyForBuilding(getCurrentBuilding()), levels);
}

void PlayerPrefs::deleteAll() {
    stage::SettingsStore* s = store();
    s->deleteValueForKey(SETTINGSKEY::LEVELS_COMPLETED);
    s->deleteValueForKey(SETTINGSKEY::LEVEL);
    // The building keys are named one by one, so a further building would need its own line here.
    s->deleteValueForKey(completedKeyForBuilding(1));
    s->deleteValueForKey(completedKeyForBuilding(2));
}

int PlayerPrefs::getCurrentBuilding() {
    // On a fresh store this is 0 until initialize has run, and the count functions would then use
    // the key Building0LevelsCompleted.
    return stage::SettingsStore::getInstance()->getIntegerForKey(SETTINGSKEY::CURRENT_BUILDING, 0);
}

void PlayerPrefs::setCurrentBuilding(int building) {
    stage::SettingsStore::getInstance()->setIntegerForKey(SETTINGSKEY::CURRENT_BUILDING, building);
}
