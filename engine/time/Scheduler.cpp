/*
 * Runs per-frame callbacks and keyed timers from one update call per frame. Updates live in a list
 * sorted by priority, timers in a list in the order they were added. While update walks them,
 * locked_ is above zero: new entries then wait in the pending lists, and removed ones only get
 * their dead flag. When the lock falls back to zero, compact merges the waiting entries and frees
 * the dead ones. Outside of update the same methods change the lists at once.
 */
#include "engine/time/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace stage {

namespace {
// Float frame steps do not sum exactly (15 × 1/60 may fall just short of 0.25).
constexpr double kEpsilon = 1e-5;
// A stalled frame must not call a fast timer thousands of times.
constexpr int kMaxFiresPerFrame = 240;
} // namespace

// One per-frame callback. The list is ordered by priority and then by serial, which grows with
// each scheduling, so equal priorities run oldest first.
struct Scheduler::Update {
    const void* target;
    int priority;
    uint64_t serial;
    bool paused;
    bool dead = false;
    UpdateCallback callback;
};

// One timer, found by target and key. While waitingDelay is set, elapsed counts toward the delay;
// afterwards it counts toward the next interval.
struct Scheduler::Timer {
    const void* target;
    std::string key;
    TimerCallback callback;
    float interval = 0;
    unsigned repeat = 0;
    float delay = 0;
    bool paused = false;
    bool dead = false;
    bool waitingDelay = false;
    unsigned fired = 0;
    double elapsed = 0;
};

// Constructor and destructor are defined here because the unique_ptr lists need the complete
// Update and Timer types, which the header only declares.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, UpdateCallback callback) {
    if (!callback) {
        logError("Scheduler::scheduleUpdate: empty callback ignored");
        return;
    }
    // The old entry is marked, not overwritten, since its callback may be the one making this
    // call. The replacement gets a new serial and so runs behind others of its priority.
    for (auto& u : updates_)
        if (u->target == target && !u->dead) {
            u->dead = true;
            dirty_ = true;
        }
    auto u = std::make_unique<Update>(Update{target, priority, ++updateSerial_, paused, false, std::move(callback)});
    // This position serves only the unlocked case; compact searches again for an entry that had to
    // wait.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), u, [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->serial < b->serial;
    });
    if (locked_) {
        // Inserting mid-iteration would shift the loop; it is picked up next frame.
        pendingUpdates_.push_back(std::move(u));
    } else {
        updates_.insert(pos, std::move(u));
    }
    if (!locked_) compact();
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (u->target == target) u->dead = true;
    dirty_ = true;
    if (!locked_) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_})
        for (const auto& u : *list)
            if (u->target == target && !u->dead) return true;
    return false;
}

void Scheduler::schedule(TimerCallback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) {
        logError("Scheduler::schedule: empty callback for \"%s\" ignored", key.c_str());
        return;
    }
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t->target == target && t->key == key && !t->dead) {
                // While locked, the old timer dies and a new entry is made below. Otherwise the
                // live timer is reset in place and keeps its position in the running order.
                if (locked_) {
                    // The old callback may be the one running now; never overwrite it in place.
                    t->dead = true;
                    dirty_ = true;
                    continue;
                }
                t->callback = std::move(callback);
                t->interval = std::max(0.f, interval);
                t->repeat = repeat;
                t->delay = std::max(0.f, delay);
                t->waitingDelay = t->delay > 0;
                t->fired = 0;
                t->elapsed = 0;
                return;
            }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = std::max(0.f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.f, delay);
    t->waitingDelay = t->delay > 0;
    t->paused = paused;
    (locked_ ? pendingTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t->target == target && t->key == key) t->dead = true;
    dirty_ = true;
    if (!locked_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    for (const auto* list : {&timers_, &pendingTimers_})
        for (const auto& t : *list)
            if (t->target == target && t->key == key && !t->dead) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // When nothing matches, dirty_ stays as it was and the erase pass is avoided.
    bool any = false;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t->target == target) any = t->dead = true;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (u->target == target) any = u->dead = true;
    if (!any) return;
    dirty_ = true;
    if (!locked_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list) t->dead = true;
    // The engine's own updates (the action manager) stay: game code clearing its timers must not
    // stop every action for good.
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (u->priority != PRIORITY_SYSTEM) u->dead = true;
    dirty_ = true;
    if (!locked_) compact();
}

// Waiting entries are flagged too, so a timer scheduled and then paused within one callback joins
// the list paused.
void Scheduler::pauseTarget(const void* target) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t->target == target) t->paused = true;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t->target == target) t->paused = false;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& u : *list)
            if (u->target == target) u->paused = false;
}

// Answers from the first live entry found, updates before timers, so an update's flag wins over a
// timer's. A target with nothing scheduled counts as not paused.
bool Scheduler::isTargetPaused(const void* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_})
        for (const auto& u : *list)
            if (u->target == target && !u->dead) return u->paused;
    for (const auto* list : {&timers_, &pendingTimers_})
        for (const auto& t : *list)
            if (t->target == target && !t->dead) return t->paused;
    return false;
}

void Scheduler::update(float rawDt) {
    // A negative frame step counts as zero, so timers cannot run backwards.
    float dt = std::max(0.f, rawDt) * timeScale_;
    ++locked_;

    // Entries are heap objects and the vectors do not change size while locked, so a callback that
    // unschedules (even itself) only flips a flag that the loop checks.
    for (std::size_t i = 0, n = updates_.size(); i < n; ++i) {
        Update& u = *updates_[i];
        if (u.dead || u.paused) continue;
        u.callback(dt);
    }

    for (std::size_t i = 0, n = timers_.size(); i < n; ++i) {
        Timer& t = *timers_[i];
        if (t.dead || t.paused) continue;
        t.elapsed += dt;
        int fires = 0;
        auto fire = [&](float arg) {
            ++t.fired;
            // The timer is marked before its last call, so isScheduled is already false inside
            // that callback and scheduling the key again there makes a fresh entry. With repeat 2,
            // the third call makes fired 3 and ends the timer.
            if (t.repeat != REPEAT_FOREVER && t.fired > t.repeat) t.dead = true;
            t.callback(arg);
            ++fires;
        };
        if (t.waitingDelay) {
            if (t.elapsed + kEpsilon < t.delay) continue;
            t.waitingDelay = false;
            // The overshoot is kept: a delay of 0.5 passed at 0.6 leaves 0.1 toward the first
            // interval.
            t.elapsed -= t.delay;
            fire(t.delay);
        }
        if (t.interval <= 0) {
            // A call just made for the delay counts as this frame's call, so an every-frame timer
            // does not run twice.
            if (fires == 0 && !t.dead && !t.paused) fire(dt);
            t.elapsed = 0;
            continue;
        }
        // An interval of 0.1 and a frame of 0.35 give three calls and leave 0.05. The flags are
        // tested on each pass because the callback may remove or pause its own timer.
        while (!t.dead && !t.paused && t.elapsed + kEpsilon >= t.interval && fires < kMaxFiresPerFrame) {
            t.elapsed -= t.interval;
            fire(t.interval);
        }
        // At the cap the backlog is dropped; otherwise it would carry over and cause further
        // bursts in the next frames.
        if (fires >= kMaxFiresPerFrame) t.elapsed = 0;
    }

    --locked_;
    // The lock is a counter, so an update called from inside a callback leaves the lists alone
    // until the outermost one ends.
    if (!locked_) compact();
}

// Moves and frees entries, so it may run only while locked_ is zero, as its callers check. Merging
// comes before erasing so that entries removed while still waiting are freed in the same pass.
void Scheduler::compact() {
    for (auto& u : pendingUpdates_) {
        auto pos = std::upper_bound(updates_.begin(), updates_.end(), u, [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->serial < b->serial;
        });
        updates_.insert(pos, std::move(u));
    }
    pendingUpdates_.clear();
    for (auto& t : pendingTimers_) timers_.push_back(std::move(t));
    pendingTimers_.clear();
    if (!dirty_) return;
    dirty_ = false;
    std::erase_if(updates_, [](const auto& u) { return u->dead; });
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

} // namespace stage
