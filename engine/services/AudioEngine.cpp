/*
 * Plays sounds by id on a replaceable device and keeps the books about them: which voices exist,
 * which files are loaded and which may be dropped. All of it lives in one shared state object. A
 * play request resolves and loads the file, starts a voice on the device and records it under a
 * new id; later calls look that id up and first check with the device that the voice still exists.
 * Until `setDevice` supplies a device, nothing loads or plays. `update` steps the device and then
 * forgets the voices that ended.
 */
#include "engine/services/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/services/AudioDevice.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace stage {

namespace {

struct Voice {
    std::string filePath; // as the caller named it
    std::string fullPath;
    bool loop = false;
    bool paused = false;
    // Set only by `pauseAll`, so `resumeAll` can tell its voices from those paused singly.
    bool pausedByAll = false;
    float volume = 1;
};

// Every path in `preloaded` or `lastPlayed` is also in `loaded`; code that drops a file must clear
// all three. `voices` may still hold ended voices until `live` or `update` removes them.
struct EngineState {
    std::unique_ptr<AudioDevice> device;
    std::map<int, Voice> voices;
    std::set<std::string> loaded;          // full paths
    std::set<std::string> preloaded;       // full paths loaded by preload: kept until uncached
    std::map<std::string, int> lastPlayed; // full path -> release round of its last play
    int round = 0;                         // calls of releaseUnused so far
    std::set<std::string> reportedFailure; // content names, so each bad file is logged once
    bool reportedNoDevice = false;
    int nextId = 1;
};

EngineState& state() {
    static EngineState s;
    return s;
}

// Forgets voices that ended by themselves; returns the voice if it is still alive.
Voice* live(int id) {
    auto& s = state();
    auto it = s.voices.find(id);
    if (it == s.voices.end()) return nullptr;
    if (!s.device || !s.device->isActive(id)) {
        s.voices.erase(it);
        return nullptr;
    }
    // Points into the map, so it is valid only until this voice is erased.
    return &it->second;
}

// A copy, since pausing or resuming may forget voices that ended.
std::vector<int> liveIds() {
    std::vector<int> ids;
    for (const auto& [id, v] : state().voices) ids.push_back(id);
    return ids;
}

// Resolves the name into `fullPath` and makes sure the device has the sound; a path already loaded
// returns at once. Failures are not cached: each call tries again, but the log stays quiet after
// the first.
bool loadSound(const std::string& filePath, std::string& fullPath) {
    auto& s = state();
    if (!s.device) {
        if (!s.reportedNoDevice)
            logWarning("audio: no audio device set; \"%s\" and later sounds stay silent", filePath.c_str());
        s.reportedNoDevice = true;
        return false;
    }
    fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    std::string reason;
    if (fullPath.empty()) reason = "no such file in the search paths";
    else if (s.loaded.count(fullPath)) return true;
    else if (s.device->load(fullPath, &reason)) {
        s.loaded.insert(fullPath);
        // A later failure of this name, say after it was uncached, is then logged again.
        s.reportedFailure.erase(filePath);
        return true;
    }
    if (s.reportedFailure.insert(filePath).second)
        logError("audio: cannot load \"%s\": %s", filePath.c_str(), reason.c_str());
    return false;
}

} // namespace

// Shuts the old device down before the assignment destroys it, and forgets everything tied to it.
// `nextId` is not reset, so an id kept from the old device cannot name a voice on the new one.
void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
    auto& s = state();
    if (s.device) s.device->shutdown();
    s.voices.clear();
    s.loaded.clear();
    s.preloaded.clear();
    s.lastPlayed.clear();
    s.reportedFailure.clear();
    s.reportedNoDevice = false;
    s.device = std::move(device);
}

AudioDevice* AudioEngine::getDevice() { return state().device.get(); }

// Loads before returning and runs the callback inside this call, on failure too. Success also
// protects the file from `releaseUnused`, even if it was already loaded by a play.
void AudioEngine::preload(const std::string& filePath, const std::function<void(bool)>& callback) {
    std::string fullPath;
    bool ok = loadSound(filePath, fullPath);
    if (ok) state().preloaded.insert(fullPath);
    if (callback) callback(ok);
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume) {
    auto& s = state();
    std::string fullPath;
    if (!loadSound(filePath, fullPath)) return INVALID_AUDIO_ID;
    volume = std::clamp(volume, 0.0f, 1.0f);
    int id = s.nextId;
    if (!s.device->play(id, fullPath, loop, volume)) {
        // Shares the set with load failures. The file is loaded by now, so `loadSound` returns
        // early next time without clearing the entry, and repeated failures stay silent.
        if (s.reportedFailure.insert(filePath).second)
            logError("audio: cannot play \"%s\" on the %s device", filePath.c_str(), s.device->name());
        return INVALID_AUDIO_ID;
    }
    ++s.nextId;
    s.voices[id] = Voice{filePath, fullPath, loop, false, false, volume};
    // Marks the file as used in the current round, which keeps it through the next
    // `releaseUnused`.
    s.lastPlayed[fullPath] = s.round;
    return id;
}

void AudioEngine::stop(int audioId) {
    if (!live(audioId)) return;
    state().device->stop(audioId);
    state().voices.erase(audioId);
}

void AudioEngine::stopAll() {
    auto& s = state();
    if (s.device) s.device->stopAll();
    s.voices.clear();
}

void AudioEngine::pause(int audioId) {
    Voice* v = live(audioId);
    if (!v || v->paused) return;
    state().device->pause(audioId);
    v->paused = true;
}

void AudioEngine::pauseAll() {
    for (int id : liveIds()) {
        Voice* v = live(id);
        if (!v || v->paused) continue;
        pause(id);
        v->pausedByAll = true;
    }
}

void AudioEngine::resume(int audioId) {
    Voice* v = live(audioId);
    if (!v || !v->paused) return;
    state().device->resume(audioId);
    v->paused = false;
    // Cleared so that a voice resumed and then paused singly is not woken by a later `resumeAll`.
    v->pausedByAll = false;
}

// Wakes only what `pauseAll` paused: after pause(1), `pauseAll` and `resumeAll`, voice 1 is still
// paused.
void AudioEngine::resumeAll() {
    for (int id : liveIds()) {
        Voice* v = live(id);
        if (v && v->pausedByAll) resume(id);
    }
}

std::vector<int> AudioEngine::getPlayingIds() {
    std::vector<int> ids;
    for (int id : liveIds()) {
        Voice* v = live(id);
        if (v && !v->paused) ids.push_back(id);
    }
    return ids;
}

AudioEngine::AudioState AudioEngine::getState(int audioId) {
    Voice* v = live(audioId);
    if (!v) return AudioState::ERROR;
    return v->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

void AudioEngine::setVolume(int audioId, float volume) {
    Voice* v = live(audioId);
    if (!v) return;
    // The clamped value is what `getVolume` reports: 1.5 is stored as 1.
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    state().device->setVolume(audioId, v->volume);
}

float AudioEngine::getVolume(int audioId) {
    Voice* v = live(audioId);
    return v ? v->volume : 0.0f;
}

bool AudioEngine::isLoop(int audioId) {
    Voice* v = live(audioId);
    return v && v->loop;
}

float AudioEngine::getDuration(int audioId) {
    Voice* v = live(audioId);
    if (!v) return TIME_UNKNOWN;
    double d = state().device->getDuration(v->fullPath);
    return d < 0 ? TIME_UNKNOWN : static_cast<float>(d);
}

float AudioEngine::getCurrentTime(int audioId) {
    Voice* v = live(audioId);
    return v ? static_cast<float>(state().device->getCurrentTime(audioId)) : TIME_UNKNOWN;
}

std::string AudioEngine::getFilePath(int audioId) {
    Voice* v = live(audioId);
    return v ? v->filePath : std::string();
}

void AudioEngine::uncache(const std::string& filePath) {
    auto& s = state();
    if (!s.device) return;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filePath);
    if (fullPath.empty() || !s.loaded.count(fullPath)) return;
    // Voices are stopped and forgotten before the file is unloaded, paused ones included.
    for (auto it = s.voices.begin(); it != s.voices.end();) {
        if (it->second.fullPath == fullPath) {
            s.device->stop(it->first);
            it = s.voices.erase(it);
        } else {
            ++it;
        }
    }
    s.device->unload(fullPath);
    s.loaded.erase(fullPath);
    s.preloaded.erase(fullPath);
    s.lastPlayed.erase(fullPath);
}

// Drops preloaded files too. `reportedFailure` is kept, so files already reported as bad are not
// logged again.
void AudioEngine::uncacheAll() {
    auto& s = state();
    if (!s.device) return;
    s.device->stopAll();
    s.voices.clear();
    s.device->unloadAll();
    s.loaded.clear();
    s.preloaded.clear();
    s.lastPlayed.clear();
}

// Unloads files that are not preloaded, not in use by a voice and not played since the previous
// call. A sound played in round 0 survives the first call (0 >= 0); the second call compares 0
// with 1 and drops it, unless a voice still holds it.
void AudioEngine::releaseUnused() {
    auto& s = state();
    const int round = s.round++;
    if (!s.device) return;
    std::set<std::string> playing;
    for (const auto& [id, v] : s.voices)
        if (s.device->isActive(id)) playing.insert(v.fullPath);
    for (auto it = s.loaded.begin(); it != s.loaded.end();) {
        const std::string& path = *it;
        auto played = s.lastPlayed.find(path);
        const bool recent = played != s.lastPlayed.end() && played->second >= round;
        if (s.preloaded.count(path) || playing.count(path) || recent) {
            ++it;
            continue;
        }
        // `path` refers to the set's own element, so that element is erased last.
        s.device->unload(path);
        if (played != s.lastPlayed.end()) s.lastPlayed.erase(played);
        it = s.loaded.erase(it);
    }
}

void AudioEngine::update(float dt) {
    auto& s = state();
    if (!s.device) return;
    // Stepping the device first lets voices that end in this step be forgotten in the same frame.
    s.device->update(static_cast<double>(dt));
    for (auto it = s.voices.begin(); it != s.voices.end();) {
        if (s.device->isActive(it->first)) ++it;
        else it = s.voices.erase(it);
    }
}

// Shuts the device down before destroying it. The id and round counters keep their values, so a
// device set later continues with fresh ids.
void AudioEngine::end() {
    auto& s = state();
    if (s.device) s.device->shutdown();
    s.device.reset();
    s.voices.clear();
    s.loaded.clear();
    s.preloaded.clear();
    s.lastPlayed.clear();
    s.reportedFailure.clear();
    s.reportedNoDevice = false;
}

} // namespace stage
