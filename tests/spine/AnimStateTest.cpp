// AnimationState: queueing and delays, crossfades, layering, empty animations, listener order and timing.
#include "AnimFixture.h"

#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/AnimationStateData.h"
#include "spine/Attachment.h"
#include "spine/Log.h"

#include <algorithm>
#include <cmath>

using namespace spine;
using namespace spine::test;

namespace {

// arm: setup rotation 10. p: rotation 50, hand y 6, body shows "b". q: rotation 90, hand x 13.
// r: rotation 10 (offset 0). s: hand x only. turn: rotation 150 -> 250 over 1 s. zero: one key (duration 0).
// long: 2 s with an event at 1.5.
const char* const Animations = R"(
"p":{"slots":{"body":{"attachment":[{"name":"b"}]}},
     "bones":{"arm":{"rotate":[{"value":40},{"time":1,"value":40}]},"hand":{"translatey":[{"value":6},{"time":1,"value":6}]}}},
"q":{"bones":{"arm":{"rotate":[{"value":80},{"time":1,"value":80}]},"hand":{"translatex":[{"value":10},{"time":1,"value":10}]}}},
"r":{"bones":{"arm":{"rotate":[{"value":0},{"time":1,"value":0}],"shearx":[{"value":30},{"time":1,"value":30}]}}},
"s":{"bones":{"hand":{"translatex":[{"value":10},{"time":1,"value":10}]}}},
"turn":{"bones":{"arm":{"rotate":[{"value":140},{"time":1,"value":240}]}}},
"zero":{"bones":{"arm":{"rotate":[{"value":5}]}}},
"shx":{"bones":{"arm":{"shearx":[{"value":20},{"time":1,"value":20}]}}},
"shy":{"bones":{"arm":{"sheary":[{"value":30},{"time":1,"value":30}]}}},
"long":{"bones":{"arm":{"rotate":[{"value":0},{"time":2,"value":0}]}},"events":[{"time":1.5,"name":"step"}]})";

constexpr float Dt = 1.f / 60;

// The first frame whose track time (float32 sums of Dt, none on frame 0) reaches `t`.
int frameReaching(float t) {
    float time = 0;
    int frame = 0;
    while (time < t) {
        time += Dt;
        ++frame;
    }
    return frame;
}

struct Harness {
    AnimFixture fixture{Animations};
    Skeleton skeleton{*fixture.data};
    AnimationStateData data{*fixture.data};
    AnimationState state{data};
    std::vector<std::string> log;
    int frame = 0;
    const char* phase = "cmd";

    Harness() {
        skeleton.setToSetupPose();
        skeleton.setSlotsToSetupPose();
        state.setListener([this](AnimationState&, EventType type, TrackEntry& entry, const Event*) {
            static const char* const Names[] = {"start", "interrupt", "end", "complete", "dispose", "event"};
            log.push_back(std::to_string(frame) + " " + phase + " " + Names[static_cast<int>(type)] + " " +
                          entry.animation().name());
        });
    }
    const Animation* anim(const char* name) { return fixture.data->findAnimation(name); }
    TrackEntry* set(int track, const char* name, bool loop = true) {
        return state.setAnimation(track, anim(name), loop);
    }
    // One frame of the usual loop (no time passes on frame 0).
    void step() {
        phase = "update";
        state.update(frame == 0 ? 0 : Dt);
        phase = "apply";
        state.apply(skeleton);
        phase = "cmd";
        ++frame;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    Bone& arm() { return *skeleton.bones()[1]; }
    Bone& hand() { return *skeleton.bones()[2]; }
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

TEST(AnimState, QueuedEntryTakesOverOnThePreviousTrackTimeAndKeepsTheOvershoot) {
    Harness h;
    h.set(0, "q");
    TrackEntry* next = h.state.addAnimation(0, h.anim("p"), true, 0.5f);
    h.steps(31); // frames 0..30: q's track time reaches 0.500000179 on frame 30
    EXPECT_EQ(h.state.getCurrent(0)->animation().name(), "q");
    EXPECT_EQ(h.state.getCurrent(0)->trackTime(), [] {
        float t = 0;
        for (int i = 0; i < 30; ++i) t += Dt; // float32 accumulation, as the reference runtime does it
        return t;
    }());
    h.step(); // frame 31 judges trackLast >= delay
    EXPECT_EQ(h.state.getCurrent(0), next);
    EXPECT_NEAR(next->trackTime(), Dt + 1.79e-7f, 2e-8f);
    h.step(); // a zero mix ends on the next update
    EXPECT_EQ(h.take(), (Log{"0 cmd start q", "31 update interrupt q", "31 update start p", "32 update end q",
                             "32 update dispose q"}));
}

TEST(AnimState, DelayZeroStartsTheMixSoItEndsWhenThePreviousLoopEnds) {
    Harness h;
    h.data.setMix(h.anim("q"), h.anim("p"), 0.25f);
    h.set(0, "q");
    h.steps(10);
    TrackEntry* next = h.state.addAnimation(0, h.anim("p"), false, 0);
    EXPECT_FLOAT_EQ(next->delay(), 1 - 0.25f);
    TrackEntry* empty = h.state.addEmptyAnimation(0, 0.5f, 0);
    // Mix-out ends when p (not looping, 1 s) completes.
    EXPECT_FLOAT_EQ(empty->delay(), 1 - 0.5f);
    EXPECT_FLOAT_EQ(empty->mixDuration(), 0.5f);
}

TEST(AnimState, CrossfadeBlendsFromTheOutgoingPose) {
    Harness h;
    h.data.setMix(h.anim("p"), h.anim("q"), 0.5f);
    h.set(0, "p");
    h.steps(5);
    EXPECT_FLOAT_EQ(h.arm().rotation, 50);
    h.set(0, "q");
    h.steps(6); // mixTime 6 dt
    const float mix = 6 * Dt / 0.5f;
    EXPECT_NEAR(h.arm().rotation, 50 + (90 - 50) * mix, 1e-4);   // both key it: A + (B - A) mix
    EXPECT_NEAR(h.hand().x, 3 + 10 * mix, 1e-4);                 // only q: from setup
    EXPECT_NEAR(h.hand().y, 6 * (1 - mix), 1e-4);                // only p: back to setup
    EXPECT_EQ(h.skeleton.slots()[0]->attachment()->name(), "a"); // attachments switch at once
    h.steps(30);
    h.take();
    h.steps(1);
    EXPECT_FLOAT_EQ(h.arm().rotation, 90);
    EXPECT_FLOAT_EQ(h.hand().y, 0);
    EXPECT_EQ(h.state.getCurrent(0)->mixingFrom(), nullptr);
}

TEST(AnimState, MixEndsOneUpdateAfterMixTimeReachesTheDuration) {
    Harness h;
    h.data.setDefaultMix(0.1f);
    h.set(0, "p");
    h.step();
    h.set(0, "q");
    h.steps(6); // mix 1/6 .. 6/6
    EXPECT_EQ(h.state.getCurrent(0)->mixingFrom()->animation().name(), "p");
    h.step();
    EXPECT_EQ(h.state.getCurrent(0)->mixingFrom(), nullptr);
    EXPECT_EQ(h.take(),
              (Log{"0 cmd start p", "1 cmd interrupt p", "1 cmd start q", "7 update end p", "7 update dispose p"}));
}

TEST(AnimState, HigherTracksLayerWithAlphaAndBlendUnkeyedPropertiesFromSetup) {
    Harness h;
    h.set(0, "p");
    TrackEntry* top = h.set(1, "r");
    top->setAlpha(0.5f);
    h.steps(2);
    EXPECT_FLOAT_EQ(h.arm().rotation, 50 + (10 - 50) * 0.5f); // keyed below too: replace with alpha
    EXPECT_FLOAT_EQ(h.arm().shearX, 30 * 0.5f);               // only track 1: from setup
    top->setAlpha(1);
    h.step();
    EXPECT_FLOAT_EQ(h.arm().rotation, 10);
}

TEST(AnimState, TimeScalesMultiplyAndReversePlaysBackwardsWithoutEvents) {
    Harness h;
    h.state.setTimeScale(0.5f);
    TrackEntry* turn = h.set(0, "turn");
    turn->setTimeScale(2);
    turn->setReverse(true);
    h.steps(1 + 30); // 30 updates of Dt at 0.5 x 2
    EXPECT_NEAR(turn->trackTime(), 30 * Dt, 1e-5);
    EXPECT_NEAR(h.arm().rotation, 150 + 100 * (1 - 30 * Dt), 1e-3); // sampled at duration - time

    Harness backwards;
    backwards.set(0, "long")->setReverse(true);
    backwards.steps(300);
    for (const std::string& line : backwards.take()) EXPECT_EQ(line.find(" event "), std::string::npos) << line;
}

TEST(AnimState, RefusesTracksOutsideTheRangeAndUnknownNamesThroughTheLogSink) {
    Harness h;
    std::vector<std::string> errors;
    LogSink previous = setLogSink([&](LogLevel level, const std::string& line) {
        EXPECT_EQ(level, LogLevel::Error);
        errors.push_back(line);
    });
    EXPECT_EQ(h.state.setAnimation(-1, h.anim("p"), true), nullptr);
    EXPECT_EQ(h.state.addAnimation(AnimationState::MaxTracks, h.anim("p"), true, 0), nullptr);
    EXPECT_EQ(h.state.setAnimation(2000000000, "p", true), nullptr); // no giant track list
    EXPECT_EQ(h.state.setAnimation(0, "nope", true), nullptr);
    EXPECT_FALSE(h.data.setMix("p", "nope", 0.1f));
    setLogSink(previous);
    EXPECT_TRUE(h.state.tracks().empty());
    EXPECT_TRUE(h.take().empty());
    EXPECT_EQ(errors, (std::vector<std::string>{"spine: fixture: setAnimation: track -1 is outside 0..999",
                                                "spine: fixture: addAnimation: track 1000 is outside 0..999",
                                                "spine: fixture: setAnimation: track 2000000000 is outside 0..999",
                                                "spine: fixture: setAnimation: animation not found: nope",
                                                "spine: fixture: setMix: animation not found: nope"}));
}

TEST(AnimState, AnimationSetFromACompleteListenerShowsOnTheNextFrame) {
    // p (arm 50, hand y 6) plays once; its complete sets q (arm 90, hand x 13). The frame after the complete
    // must already be all q, with or without a crossfade, and never a frame of p or of the setup pose.
    for (float mix : {0.f, 0.2f}) {
        Harness h;
        h.data.setDefaultMix(mix);
        h.set(0, "p", false)->listener = [&](AnimationState& state, EventType type, TrackEntry&, const Event*) {
            if (type == EventType::Complete) state.setAnimation(0, h.anim("q"), false);
        };
        const int complete = frameReaching(1);
        h.steps(complete + 1);
        EXPECT_NEAR(h.arm().rotation, 50, 1e-4f) << mix; // the completing frame still shows p
        h.step();
        ASSERT_EQ(h.state.getCurrent(0)->animation().name(), "q");
        const float shown = mix == 0 ? 1 : Dt / mix; // q's share on its first frame
        EXPECT_NEAR(h.arm().rotation, 50 + 40 * shown, 1e-3f) << mix;
        EXPECT_NEAR(h.hand().x, 3 + 10 * shown, 1e-3f) << mix;
        EXPECT_NEAR(h.hand().y, 6 * (1 - shown), 1e-3f) << mix;
    }
}

TEST(AnimState, EventsOfAnEntryMixingOutFireOnlyBelowItsEventThreshold) {
    // long's event at 1.5 s is crossed about 0.1 s into a 0.5 s mix to q, i.e. at a mix of about 0.2.
    struct Case {
        float threshold;
        bool fires;
    };
    for (const Case c : {Case{0, false}, Case{0.1f, false}, Case{0.3f, true}, Case{1, true}}) {
        Harness h;
        h.data.setDefaultMix(0.5f);
        h.set(0, "long", true)->eventThreshold = c.threshold;
        h.steps(frameReaching(1.4f) + 1);
        h.set(0, "q");
        h.steps(30);
        const Log log = h.take();
        const bool fired = std::count(log.begin(), log.end(),
                                      std::to_string(frameReaching(1.5f)) + " apply event long") == 1;
        EXPECT_EQ(fired, c.fires) << c.threshold;
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.find(" event ") != std::string::npos; }),
                  c.fires ? 1 : 0)
            << c.threshold;
    }
}

TEST(AnimState, ShearXBelowDoesNotMakeShearYAboveBlendFromTheLastFrame) {
    Harness h;
    h.set(0, "shx");
    h.set(1, "shy")->setAlpha(0.5f);
    h.steps(4);
    EXPECT_FLOAT_EQ(h.arm().shearX, 20);
    EXPECT_FLOAT_EQ(h.arm().shearY, 15); // from setup every frame, not creeping toward 30
}

TEST(AnimState, ListenersMayChangeTheStateWhileEventsAreDelivered) {
    Harness h;
    h.state.setListener([&](AnimationState& state, EventType type, TrackEntry& entry, const Event*) {
        h.log.push_back(std::to_string(static_cast<int>(type)) + " " + entry.animation().name());
        if (type == EventType::Complete && entry.animation().name() == "p") state.setAnimation(0, h.anim("q"), true);
        if (type == EventType::Start && entry.animation().name() == "q") state.clearTrack(1);
    });
    h.set(1, "long");
    h.set(0, "p", false);
    h.steps(frameReaching(1) + 3);
    EXPECT_EQ(h.state.getCurrent(0)->animation().name(), "q");
    EXPECT_EQ(h.state.getCurrent(1), nullptr);
    const Log log = h.take();
    // complete p, then what its listener caused, in order: interrupt p, start q, end + dispose of track 1;
    // p ends later.
    const auto at = std::find(log.begin(), log.end(), "3 p");
    ASSERT_NE(at, log.end());
    EXPECT_EQ(Log(at, at + 5), (Log{"3 p", "1 p", "0 q", "2 long", "4 long"}));
    EXPECT_EQ(log.back(), "4 p");
}

TEST(AnimState, EmptyAnimationFadesToSetupThenClearsTheTrack) {
    Harness h;
    h.set(0, "p");
    h.steps(3);
    h.take();
    h.state.setEmptyAnimation(0, 0.25f);
    h.steps(6);
    EXPECT_NEAR(h.arm().rotation, 10 + 40 * (1 - 6 * Dt / 0.25f), 1e-4);
    h.steps(20);
    EXPECT_FLOAT_EQ(h.arm().rotation, 10);
    EXPECT_EQ(h.state.getCurrent(0), nullptr);
    const Log log = h.take();
    // The empty entry completes on its first apply; p ends after the mix, then the empty entry at trackEnd.
    const int mixEnd = 3 + frameReaching(0.25f); // mixTime reaches 0.25 on the update before
    EXPECT_EQ(log, (Log{"3 cmd interrupt p", "3 cmd start <empty>", "3 apply complete <empty>",
                        std::to_string(mixEnd) + " update end p", std::to_string(mixEnd) + " update dispose p",
                        std::to_string(mixEnd + 1) + " update end <empty>",
                        std::to_string(mixEnd + 1) + " update dispose <empty>"}));
}

TEST(AnimState, CompleteFiresPerLoopEveryFrameForZeroLengthAndOnceWithoutLoop) {
    Harness h;
    h.set(0, "zero", true);
    h.set(1, "p", false);
    h.steps(4);
    h.steps(60);
    int zero = 0, p = 0;
    for (const std::string& line : h.take()) {
        if (line.find("complete zero") != std::string::npos) ++zero;
        if (line.find("complete p") != std::string::npos) {
            ++p;
            EXPECT_EQ(line,
                      std::to_string(frameReaching(1)) + " apply complete p"); // first apply at time >= 1
        }
    }
    EXPECT_EQ(zero, 64);
    EXPECT_EQ(p, 1);
    ASSERT_NE(h.state.getCurrent(1), nullptr); // a finished entry holds its pose
}

TEST(AnimState, EventsAndCompleteFireInsideApplyInTimeOrder) {
    Harness h;
    h.set(0, "long", true);
    h.steps(181); // 3 s: event at 1.5 and 3.5 is not reached; complete at 2
    EXPECT_EQ(h.take(), (Log{"0 cmd start long", std::to_string(frameReaching(1.5f)) + " apply event long",
                             std::to_string(frameReaching(2)) + " apply complete long"}));
}

TEST(AnimState, ReplacingANeverAppliedEntryDropsIt) {
    Harness h;
    h.data.setDefaultMix(0.2f);
    h.set(0, "p");
    h.step();
    TrackEntry* q = h.set(0, "q");
    std::vector<std::string> order;
    q->listener = [&](AnimationState&, EventType type, TrackEntry&, const Event*) {
        order.push_back("entry " + std::to_string(static_cast<int>(type)));
    };
    TrackEntry* r = h.set(0, "r"); // q never applied
    EXPECT_EQ(r->mixingFrom()->animation().name(), "p");
    EXPECT_EQ(h.take(), (Log{"0 cmd start p", "1 cmd interrupt p", "1 cmd start q", "1 cmd interrupt q", "1 cmd end q",
                             "1 cmd dispose q", "1 cmd start r"}));
    EXPECT_EQ(order, (std::vector<std::string>{"entry 1", "entry 2", "entry 4"}));
}

TEST(AnimState, ClearTrackEndsAndDisposesEverythingAndKeepsThePose) {
    Harness h;
    h.data.setDefaultMix(0.5f);
    h.set(0, "p");
    h.step();
    h.set(0, "q");
    h.state.addAnimation(0, h.anim("r"), true, 2);
    h.steps(3);
    const float rotation = h.arm().rotation;
    h.take();
    h.state.clearTrack(0);
    EXPECT_EQ(h.take(), (Log{"4 cmd end q", "4 cmd dispose q", "4 cmd dispose r", "4 cmd end p", "4 cmd dispose p"}));
    EXPECT_EQ(h.state.getCurrent(0), nullptr);
    h.step();
    EXPECT_FLOAT_EQ(h.arm().rotation, rotation);
}

TEST(AnimState, InterruptingAnUnfinishedMixStartsFromWhatWasShowing) {
    Harness h;
    h.data.setDefaultMix(0.4f);
    h.set(0, "p");
    h.step();
    h.set(0, "q");
    h.steps(12); // q mixTime 12 dt = 0.2: half mixed in
    h.set(0, "r");
    h.step();
    // p held (it is keyed all the way up the chain), q over it weighted by interruptAlpha 0.5 and the
    // outgoing (1 - mix) of r, then r on top.
    const float mixR = Dt / 0.4f;
    float expected = 50;
    expected += (90 - expected) * 0.5f * (1 - mixR);
    expected += (10 - expected) * mixR;
    EXPECT_NEAR(h.arm().rotation, expected, 1e-3);
}

TEST(AnimState, HoldPreviousKeepsTheOutgoingPoseAtFullWeight) {
    Harness plain, held;
    for (Harness* h : {&plain, &held}) {
        h->data.setDefaultMix(0.5f);
        h->set(0, "p");
        h->step();
        h->set(0, "s")->setHoldPrevious(h == &held);
        h->steps(10);
    }
    EXPECT_NEAR(plain.arm().rotation, 10 + 40 * (1 - 10 * Dt / 0.5f), 1e-4);
    EXPECT_FLOAT_EQ(held.arm().rotation, 50);
}

TEST(AnimState, RotationMixKeepsItsDirectionWhenTheShortestWayFlips) {
    // Mixing from a bone that keeps turning (150 -> 250) to a still one at 10: the way to 10 is first the
    // negative one; as the source passes 190 the shortest way flips, the mix must not jump.
    Harness h;
    h.data.setDefaultMix(1);
    h.set(0, "turn");
    h.step();
    h.set(0, "r");
    float last = NAN;
    for (int i = 0; i < 55; ++i) {
        h.step();
        const float rotation = h.arm().rotation;
        if (!std::isnan(last)) {
            EXPECT_LT(std::fabs(rotation - last), 5) << "frame " << h.frame;
        }
        last = rotation;
    }
}

} // namespace
