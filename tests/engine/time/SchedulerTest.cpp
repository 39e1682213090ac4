/*
 * Drives a scheduler by hand with fixed time steps and records when its callbacks run. It covers
 * two kinds of entry: timers, identified by target and key, with interval, repeat count and delay,
 * and per-frame updates, identified by target and ordered by priority. Each test builds its own
 * scheduler, so nothing carries over. Targets are plain local variables whose addresses serve as
 * identities. Several tests change the schedule from inside a callback, where the rule is that
 * removals count at once and additions wait for the next frame.
 */
#include "engine/time/Scheduler.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// 60 steps make one second, so 0.25 s is due on step 15.
constexpr float kStep = 1.0f / 60;

TEST(Scheduler, TimerIntervalRepeatAndDelay) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames; // frames (1-based) on which it fires during 60 frames
    };
    // Without a delay the first call comes after one whole interval. With one, the delay replaces
    // that first wait: 0.2 s gives frame 12, then every 0.1 s gives 18 and 24. The repeat count is
    // the number of calls after the first, so 2 means three calls.
    const Case cases[] = {
        {0.25f, stage::Scheduler::REPEAT_FOREVER, 0, {15, 30, 45, 60}},
        {0.25f, 1, 0, {15, 30}},                                 // repeat 1: two calls in all
        {0, 2, 0, {1, 2, 3}},                                    // every frame, three times
        {0, 0, 0.5f, {30}},                                      // once, after a delay
        {0.5f, stage::Scheduler::REPEAT_FOREVER, 0.1f, {6, 36}}, // delay, then every interval
        {0.1f, 2, 0.2f, {12, 18, 24}},
    };
    for (const Case& c : cases) {
        stage::Scheduler s;
        int target = 0;
        int frame = 0;
        std::vector<int> fired;
        // `frame` is captured by reference, so the callback records the loop's current step.
        s.schedule([&](float) { fired.push_back(frame); }, &target, c.interval, c.repeat, c.delay, false, "t");
        for (frame = 1; frame <= 60; ++frame) s.update(kStep);
        EXPECT_EQ(fired, c.frames) << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
        // The limited timers have made their last call by frame 60 and must have removed
        // themselves.
        EXPECT_EQ(s.isScheduled("t", &target), c.repeat == stage::Scheduler::REPEAT_FOREVER);
    }
}

TEST(Scheduler, LongFrameFiresOncePerIntervalAndCarriesTheRest) {
    stage::Scheduler s;
    int target = 0, n = 0;
    s.schedule(
        [&](float dt) {
            // A long frame is split into whole intervals, and the callback receives the interval,
            // not the 0.35 s that passed.
            ++n;
            EXPECT_FLOAT_EQ(dt, 0.1f);
        },
        &target, 0.1f, stage::Scheduler::REPEAT_FOREVER, 0, false, "t");
    // Three intervals use 0.3 s and leave 0.05 s, which is not enough for a call but must not be
    // lost.
    s.update(0.35f);
    EXPECT_EQ(n, 3);
    s.update(0.05f); // 0.05 carried + 0.05
    EXPECT_EQ(n, 4);
}

TEST(Scheduler, UnscheduleInsideACallback) {
    stage::Scheduler s;
    int a = 0, b = 0;
    std::vector<std::string> calls;
    // "first" removes itself and "second" (scheduled after it, so due later in the same frame).
    s.schedule(
        [&](float) {
            calls.push_back("first");
            s.unschedule("first", &a);
            s.unschedule("second", &b);
        },
        &a, 0, stage::Scheduler::REPEAT_FOREVER, 0, false, "first");
    s.schedule([&](float) { calls.push_back("second"); }, &b, 0, stage::Scheduler::REPEAT_FOREVER, 0, false, "second");
    // Scheduled last, yet it runs first: updates come before timers within a frame.
    s.scheduleUpdate(&b, 0, false, [&](float) {
        calls.push_back("update");
        s.unscheduleAllForTarget(&b);
    });
    for (int i = 0; i < 3; ++i) s.update(kStep);
    // Three frames have passed, yet both callbacks appear a single time, since they removed
    // themselves during their first run.
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "first"}));
    EXPECT_FALSE(s.isScheduled("first", &a));
    EXPECT_FALSE(s.isUpdateScheduled(&b));
}

TEST(Scheduler, RescheduleFromInsideItsOwnCallbackTakesTheNewSettings) {
    stage::Scheduler s;
    int t = 0, n = 0;
    // Held in a named std::function so that the callback can schedule itself again.
    std::function<void(float)> cb = [&](float) {
        ++n;
        // The same target and key replace the running timer. The interval 0 fires on frame 1, the
        // new one on frame 31, and the next would be due on frame 61, so 60 frames give two calls.
        s.schedule(cb, &t, 0.5f, stage::Scheduler::REPEAT_FOREVER, 0, false, "k");
    };
    s.schedule(cb, &t, 0, stage::Scheduler::REPEAT_FOREVER, 0, false, "k");
    for (int i = 0; i < 60; ++i) s.update(kStep);
    EXPECT_EQ(n, 2) << "once at the first frame, then every 0.5 s";
}

TEST(Scheduler, UpdatesRunByPriorityThenOrderAndAdditionsWaitAFrame) {
    stage::Scheduler s;
    int t[5];
    std::vector<int> order;
    // Lower priorities run first, and equal ones in the order they were scheduled: -1, then the
    // two at 0, then 5.
    s.scheduleUpdate(&t[0], 5, false, [&](float) { order.push_back(0); });
    s.scheduleUpdate(&t[1], -1, false, [&](float) {
        order.push_back(1);
        // Its priority would put it ahead of the update now running, but it must not join the
        // frame in progress.
        s.scheduleUpdate(&t[4], -100, false, [&](float) { order.push_back(4); });
    });
    s.scheduleUpdate(&t[2], 0, false, [&](float) { order.push_back(2); });
    s.scheduleUpdate(&t[3], 0, false, [&](float) { order.push_back(3); });
    s.update(kStep);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0}));
    order.clear();
    s.update(kStep);
    EXPECT_EQ(order.front(), 4) << "added during a frame, first from the next one";
}

TEST(Scheduler, PausedTargetsKeepTheirTime) {
    stage::Scheduler s;
    int t = 0, fires = 0, updates = 0;
    s.schedule([&](float) { ++fires; }, &t, 0.5f, stage::Scheduler::REPEAT_FOREVER, 0, false, "t");
    s.scheduleUpdate(&t, 0, false, [&](float) { ++updates; });
    // 20 frames are a third of a second, so the timer is part-way through its interval when the
    // pause begins.
    for (int i = 0; i < 20; ++i) s.update(kStep);
    s.pauseTarget(&t);
    EXPECT_TRUE(s.isTargetPaused(&t));
    for (int i = 0; i < 100; ++i) s.update(kStep);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(updates, 20);
    s.resumeTarget(&t);
    // This makes 29 unpaused frames, one short of the 30 that make up 0.5 s; the 100 paused ones
    // must not count.
    for (int i = 0; i < 9; ++i) s.update(kStep);
    EXPECT_EQ(fires, 0);
    s.update(kStep);
    EXPECT_EQ(fires, 1) << "20 + 10 unpaused frames make 0.5 s";
}

TEST(Scheduler, UnscheduleAllKeepsTheSystemUpdate) {
    stage::Scheduler s;
    int sys = 0, game = 0, timer = 0, t = 0;
    s.scheduleUpdate(&sys, stage::Scheduler::PRIORITY_SYSTEM, false, [&](float) { ++sys; });
    s.scheduleUpdate(&game, 0, false, [&](float) { ++game; });
    s.schedule([&](float) { ++timer; }, &t, 0, stage::Scheduler::REPEAT_FOREVER, 0, false, "t");
    // Updates at PRIORITY_SYSTEM are spared, while the ordinary update and the timer go.
    s.unscheduleAll();
    s.update(kStep);
    EXPECT_EQ(sys, 1);
    EXPECT_EQ(game + timer, 0);
    s.unscheduleUpdate(&sys); // still removable by name
    s.update(kStep);
    EXPECT_EQ(sys, 1);
}

TEST(Scheduler, EmptyCallbacksAreRefused) {
    support::LogCapture log;
    stage::Scheduler s;
    int t = 0;
    s.schedule({}, &t, 0, stage::Scheduler::REPEAT_FOREVER, 0, false, "empty");
    s.scheduleUpdate(&t, 0, false, {});
    s.update(kStep); // would throw bad_function_call
    EXPECT_FALSE(s.isScheduled("empty", &t));
    EXPECT_FALSE(s.isUpdateScheduled(&t));
    // One error for the refused timer and one for the refused update.
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST(Scheduler, TimeScale) {
    stage::Scheduler s;
    int t = 0;
    float total = 0;
    s.scheduleUpdate(&t, 0, false, [&](float dt) { total += dt; });
    // 0.2 s at half speed adds 0.1. The negative scale set next must add nothing, so that time
    // cannot run backwards, and the total stays at 0.1.
    s.setTimeScale(0.5f);
    s.update(0.2f);
    s.setTimeScale(-3);
    s.update(0.2f);
    EXPECT_FLOAT_EQ(total, 0.1f);
}

} // namespace
