#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

/// Drives time: per-frame updates ordered by priority and timers with interval, repeat and delay.
/// Everything is keyed by an opaque target pointer (usually a Node) that the scheduler does not own;
/// a target must unschedule itself before it dies (Node does so in its destructor).
///
/// Scheduling and unscheduling from inside any callback is safe: removals take effect at once (a removed
/// callback is not called again, even later in the same frame), additions run from the next frame.
class Scheduler {
  public:
    using UpdateCallback = std::function<void(float dt)>;
    using TimerCallback = std::function<void(float dt)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    /// Priority of the action manager's update: before every other update.
    static constexpr int PRIORITY_SYSTEM = INT32_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Advances everything by `dt` seconds × time scale: updates (ascending priority, then order of
    /// scheduling), then timers (in order of scheduling).
    void update(float dt);

    /// One per-frame update per target; scheduling again replaces callback and priority. Empty
    /// callbacks (here and in `schedule`) are refused with an error log.
    void scheduleUpdate(const void* target, int priority, bool paused, UpdateCallback callback);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    /// Runs `callback` after `delay` s, then every `interval` s (0 = every frame), `repeat + 1` times in
    /// all (`REPEAT_FOREVER`: until unscheduled). Time left over past an interval counts toward the next,
    /// and a long frame fires a timer once per interval it spans. The callback gets the interval (the
    /// delay for the delayed first call, the frame's dt for interval 0). Scheduling an existing
    /// (target, key) restarts it with the new settings.
    void schedule(TimerCallback callback, const void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    /// Removes the timers and the update of `target`.
    void unscheduleAllForTarget(const void* target);
    /// Removes every timer and every update except those at PRIORITY_SYSTEM (the action manager's).
    void unscheduleAll();

    /// A paused target's updates and timers do not run (their elapsed time does not advance). Pausing
    /// applies to what is scheduled now; later schedules take their own `paused` argument.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// Multiplies every `dt`. Default 1; 0 freezes time; negative values are clamped to 0.
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }

  private:
    struct Update;
    struct Timer;
    void compact();

    std::vector<std::unique_ptr<Update>> updates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> pendingTimers_;
    float timeScale_ = 1;
    int locked_ = 0;
    bool dirty_ = false;
    uint64_t updateSerial_ = 0;
};

} // namespace stage
