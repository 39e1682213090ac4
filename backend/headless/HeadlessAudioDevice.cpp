/*
 * Simulates playback without output: `load` stores a file's length, `play` starts a voice under
 * the caller's id against that length, and `update` moves the clock and drops voices that ran out.
 * The voice map and the playback clock use the same ids and change together, and each change other
 * than volume is logged with the current game time. A sound must be loaded before it can play.
 */
#include "backend/headless/HeadlessAudioDevice.h"

#include "engine/services/AudioFileInfo.h"

namespace stage {

bool HeadlessAudioDevice::load(const std::string& fullPath, std::string* error) {
    if (lengths_.count(fullPath)) return true;
    auto info = AudioFileInfo::probeFile(fullPath, error);
    if (!info) return false;
    lengths_[fullPath] = info->seconds();
    return true;
}

// Voices still using the file are stopped and logged first, so none outlives its length entry.
void HeadlessAudioDevice::unload(const std::string& fullPath) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.path == fullPath) {
            record(Event::Kind::Stop, it->first, fullPath);
            clock_.stop(it->first);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    lengths_.erase(fullPath);
}

void HeadlessAudioDevice::unloadAll() {
    stopAll();
    lengths_.clear();
}

double HeadlessAudioDevice::getDuration(const std::string& fullPath) const {
    auto it = lengths_.find(fullPath);
    return it == lengths_.end() ? -1.0 : it->second;
}

bool HeadlessAudioDevice::play(int id, const std::string& fullPath, bool loop, float volume) {
    auto it = lengths_.find(fullPath);
    if (it == lengths_.end()) return false;
    clock_.start(id, it->second, loop);
    voices_[id] = Voice{fullPath, volume};
    record(Event::Kind::Play, id, fullPath, loop, volume);
    return true;
}

void HeadlessAudioDevice::stop(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Recorded before the erase, since the path is read from the voice being removed.
    record(Event::Kind::Stop, id, it->second.path);
    clock_.stop(id);
    voices_.erase(it);
}

void HeadlessAudioDevice::stopAll() {
    for (const auto& [id, v] : voices_) record(Event::Kind::Stop, id, v.path);
    clock_.stopAll();
    voices_.clear();
}

void HeadlessAudioDevice::pause(int id) {
    auto it = voices_.find(id);
    // A second pause returns here, so the log holds one Pause for each actual change.
    if (it == voices_.end() || clock_.isPaused(id)) return;
    clock_.pause(id);
    record(Event::Kind::Pause, id, it->second.path);
}

void HeadlessAudioDevice::resume(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !clock_.isPaused(id)) return;
    clock_.resume(id);
    record(Event::Kind::Resume, id, it->second.path);
}

void HeadlessAudioDevice::setVolume(int id, float volume) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.volume = volume;
}

bool HeadlessAudioDevice::isActive(int id) const { return voices_.count(id) != 0; }

double HeadlessAudioDevice::getCurrentTime(int id) const { return clock_.position(id); }

void HeadlessAudioDevice::update(double dt) {
    // Written this way, the test refuses NaN as well as zero and negative steps.
    if (!(dt > 0)) return;
    now_ += dt;
    clock_.advance(dt);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (clock_.isActive(it->first)) {
            ++it;
            continue;
        }
        // `End` carries the time after the whole step: with steps of 0.5 s, a 1.2 s sound started
        // at 0 is logged at 1.5.
        record(Event::Kind::End, it->first, it->second.path);
        it = voices_.erase(it);
    }
}

void HeadlessAudioDevice::shutdown() {
    stopAll();
    lengths_.clear();
}

std::vector<int> HeadlessAudioDevice::activeIds() const {
    std::vector<int> ids;
    for (const auto& [id, v] : voices_) ids.push_back(id);
    return ids;
}

void HeadlessAudioDevice::record(Event::Kind kind, int id, const std::string& path, bool loop, float volume) {
    events_.push_back(Event{kind, id, path, loop, volume, now_});
}

} // namespace stage
