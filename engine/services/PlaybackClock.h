#pragma once

#include <map>

namespace stage {

/// Voices timed on the game clock, for devices that make no sound (headless, or a sound device that
/// could not open): each voice lasts its sound's length, paused time does not count, looping voices
/// never end. Time is kept in double seconds; a voice ends when its elapsed time reaches its length
/// (within 1e-9 s, so sums of 1/60 s steps end on the exact frame).
class PlaybackClock {
  public:
    /// Starts (or restarts) voice `id` with a length in seconds. A length <= 0 ends at the next step
    /// unless `loop` is set.
    void start(int id, double lengthSeconds, bool loop);
    void stop(int id);
    void stopAll() { voices_.clear(); }
    void pause(int id);
    void resume(int id);
    bool isActive(int id) const;
    bool isPaused(int id) const;
    /// Seconds into the sound; loops wrap. 0 for an unknown id.
    double position(int id) const;
    /// Advances every unpaused voice and drops those that reached their end.
    void advance(double dt);

  private:
    struct Voice {
        double length = 0;
        double elapsed = 0;
        bool loop = false;
        bool paused = false;
    };
    std::map<int, Voice> voices_;
};

} // namespace stage
