/*
 * Keeps a map from voice id to elapsed time, which moves only in advance(). A voice that ends
 * there leaves the map just as a stopped one does, so an absent id means that nothing is playing
 * under it.
 */
#include "engine/services/PlaybackClock.h"

#include <cmath>

namespace stage {

namespace {
// Sums of 1/60 s steps land a hair short of round lengths; this keeps the end on the exact frame.
constexpr double kEpsilon = 1e-9;
} // namespace

void PlaybackClock::start(int id, double lengthSeconds, bool loop) {
    voices_[id] = Voice{lengthSeconds, 0, loop, false};
}

void PlaybackClock::stop(int id) { voices_.erase(id); }

void PlaybackClock::pause(int id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = true;
}

void PlaybackClock::resume(int id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = false;
}

bool PlaybackClock::isActive(int id) const { return voices_.count(id) != 0; }

bool PlaybackClock::isPaused(int id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.paused;
}

double PlaybackClock::position(int id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return 0;
    const Voice& v = it->second;
    // With length 2 and 5 seconds elapsed a loop reports 1. The length test keeps a zero divisor
    // out of fmod.
    if (v.loop && v.length > 0) return std::fmod(v.elapsed, v.length);
    return v.elapsed < v.length ? v.elapsed : v.length;
}

void PlaybackClock::advance(double dt) {
    // Written as a negation so that NaN is turned away too.
    if (!(dt > 0)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) v.elapsed += dt;
        if (!v.loop && !v.paused && v.elapsed >= v.length - kEpsilon) it = voices_.erase(it);
        else ++it;
    }
}

} // namespace stage
