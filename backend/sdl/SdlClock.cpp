/*
 * Measures the time between frames with SDL's performance counter, sleeping when a frame comes
 * early and capping long gaps.
 */
#include "backend/sdl/SdlClock.h"

#include <SDL.h>

#include <algorithm>

namespace stage {

SdlClock::SdlClock(float interval, float maxStep) : interval_(interval), maxStep_(maxStep) {}

void SdlClock::reset() { last_ = 0; }

float SdlClock::nextFrameDelta() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t now = SDL_GetPerformanceCounter();
    // On the first call and after `reset` there is no earlier reading to subtract.
    if (last_ == 0) {
        last_ = now;
        return interval_;
    }
    double dt = static_cast<double>(now - last_) / freq;
    if (dt < interval_) {
        SDL_Delay(static_cast<uint32_t>((interval_ - dt) * 1000));
        now = SDL_GetPerformanceCounter();
        dt = static_cast<double>(now - last_) / freq;
    }
    // The full reading is kept, so time cut off by the cap is dropped, not carried over.
    last_ = now;
    return static_cast<float>(std::min(dt, static_cast<double>(maxStep_)));
}

} // namespace stage
