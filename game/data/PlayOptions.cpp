/*
 * Answers each play option as the OR of a flag held in memory for this run and the stored value,
 * so a setter called with false has to clear both.
 */
#include "game/data/PlayOptions.h"

#include "engine/services/SettingsStore.h"

namespace {
bool oneTapForRun = false;
bool calmForRun = false;

stage::SettingsStore* store() { return stage::SettingsStore::getInstance(); }
} // namespace

bool PlayOptions::oneTapPlay() { return oneTapForRun || store()->getBoolForKey(ONE_TAP_KEY, false); }

bool PlayOptions::calmMode() { return calmForRun || store()->getBoolForKey(CALM_KEY, false); }

void PlayOptions::setOneTapPlay(bool on) {
    // Without this, the run flag would keep the getter true after a stored false.
    if (!on) oneTapForRun = false;
    store()->setBoolForKey(ONE_TAP_KEY, on);
}

void PlayOptions::setCalmMode(bool on) {
    if (!on) calmForRun = false;
    store()->setBoolForKey(CALM_KEY, on);
}

void PlayOptions::switchOnForRun(bool oneTap, bool calm) {
    oneTapForRun = oneTap;
    calmForRun = calm;
}
