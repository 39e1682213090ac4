/*
 * Gates effects and music on two switches that are read from the settings store when the singleton
 * is first asked for. The id of the last music start is held at file level, outside the object,
 * and starting, stopping, pausing and resuming music all act on that one id.
 */
#include "game/data/SoundManager.h"
#include "game/data/SettingsKeys.h"

#include "engine/base/Log.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"

#include <new>

using stage::AudioEngine;
using stage::SettingsStore;

namespace {
int bgMusicId = 0;
SoundManager* instance = nullptr;
} // namespace

SoundManager* SoundManager::getInstance() {
    if (!instance) {
        // If memory runs out this gives null, which the caller receives, and the next call tries
        // again.
        instance = new (std::nothrow) SoundManager();
        if (instance) instance->init();
    }
    return instance;
}

int SoundManager::getBgMusicId() { return bgMusicId; }

bool SoundManager::init() {
    SettingsStore* store = SettingsStore::getInstance();
    allowSound = store->getBoolForKey(SETTINGSKEY::SOUND, true);
    allowMusic = store->getBoolForKey(SETTINGSKEY::MUSIC, true);
    store->setBoolForKey(SETTINGSKEY::SOUND, allowSound);
    store->setBoolForKey(SETTINGSKEY::MUSIC, allowMusic);
    AudioEngine::stop(bgMusicId);
    return true;
}

void SoundManager::setAllowSound(bool allow) {
    allowSound = allow;
    SettingsStore::getInstance()->setBoolForKey(SETTINGSKEY::SOUND, allow);
}

void SoundManager::setAllowMusic(bool allow) {
    allowMusic = allow;
    SettingsStore::getInstance()->setBoolForKey(SETTINGSKEY::MUSIC, allow);
    AudioEngine::stop(bgMusicId);
}

int SoundManager::playSound(const std::string& path, bool loop, float volume) {
    if (!allowSound) return 0;
    return AudioEngine::play2d(path, loop, volume);
}

int SoundManager::playBgMusic(const std::string& path, bool loop, float volume) {
    if (!allowMusic) return 0;
    // The old track has to be stopped before its id is overwritten, as nothing here could reach it
    // afterwards.
    AudioEngine::stop(bgMusicId);
    stage::log("sound to stop %d", bgMusicId);
    bgMusicId = AudioEngine::play2d(path, loop, volume);
    return bgMusicId;
}

// The id is kept after the stop, so getBgMusicId still returns it.
void SoundManager::stopBgMusic() { AudioEngine::stop(bgMusicId); }

void SoundManager::pauseBgMusic() { AudioEngine::pause(bgMusicId); }

void SoundManager::resumeBgMusic() {
    if (AudioEngine::getState(bgMusicId) == AudioEngine::AudioState::PAUSED) AudioEngine::resume(bgMusicId);
}
