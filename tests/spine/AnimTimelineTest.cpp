// Timelines as read from JSON: curve sampling, blend formulas, instant timelines, events, deform, and the
// reader's errors.
#include "AnimFixture.h"

#include "spine/Animation.h"
#include "spine/Attachment.h"
#include "spine/Event.h"
#include "spine/EventData.h"
#include "spine/RegionAttachment.h"
#include "spine/Sequence.h"
#include "spine/SequenceTimeline.h"

#include <cmath>

using namespace spine;
using namespace spine::test;

namespace {

// Throws rather than returning null, so a failed load or a missing name ends the test with the
// reader's message instead of a crash on a null pointer.
const Animation& animation(const AnimFixture& f, const char* name = "x") {
    const Animation* a = f.data ? f.data->findAnimation(name) : nullptr;
    if (!a) throw std::runtime_error("fixture failed: " + f.error);
    return *a;
}

// Relies on the fixture listing arm second. The expected numbers below assume its setup pose:
// rotation 10, x 5, y 0, scaleX 2, scaleY 1 and no shear.
Bone& arm(Skeleton& s) { return *s.bones()[1]; }

// Independent evaluation: the cubic sampled at s = k/10 in double, then linear in time between samples.
double polyline(double t1, double v1, double cx1, double cy1, double cx2, double cy2, double t2, double v2, double t) {
    // Bernstein form of a cubic with end points a and d and handles b and c. The time and the
    // value go through the same formula with the same s.
    auto at = [](double a, double b, double c, double d, double s) {
        const double u = 1 - s;
        return u * u * u * a + 3 * u * u * s * b + 3 * u * s * s * c + s * s * s * d;
    };
    // px and py hold the previous sample, starting at the first key, so the first segment runs
    // from the key itself to s = 0.1.
    double px = t1, py = v1;
    for (int k = 1; k <= 10; ++k) {
        const double s = k / 10.0;
        const double x = at(t1, cx1, cx2, t2, s), y = at(v1, cy1, cy2, v2, s);
        // The first sample at or past t closes the segment that contains it; k == 10 also accepts
        // the last one if rounding leaves x just below t. For the rotate curve below at t 0.02,
        // the first sample is x 0.07525, y 2.8, giving 0.02 / 0.07525 * 2.8, about 0.74. The exact
        // cubic would give about 0.21, so the two methods are easy to tell apart.
        if (x >= t || k == 10) return py + (t - px) / (x - px) * (y - py);
        px = x;
        py = y;
    }
    return v2;
}

// A curve holds four numbers per channel, cx1, cy1, cx2, cy2, in the units of the key's time and
// value. Translate therefore has eight: the first four shape x and the last four y. The two halves
// differ, so mixing up the channels would show.
TEST(AnimTimeline, BezierCurvesAreTenSegmentPolylinesPerChannel) {
    AnimFixture f(R"("x":{"bones":{"arm":{
        "rotate":[{"value":0,"curve":[0.25,0,0.5,100]},{"time":1,"value":100}],
        "translate":[{"x":0,"y":0,"curve":[0.1,5,0.6,10,0.4,0,0.5,-20]},{"time":1,"x":10,"y":-20}]}}})");
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    // 0.02 falls in the first segment of all three curves and 0.97 in the last, so both ends of
    // the sampled range are covered as well as the middle.
    for (float t : {0.02f, 0.1f, 0.3333f, 0.5f, 0.77f, 0.97f}) {
        SCOPED_TRACE(t);
        // A setup blend at alpha 1 gives setup plus keyed value whatever the pose was before, so
        // the skeleton can be reused from one time to the next.
        animation(f).apply(skeleton, -1, t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        EXPECT_NEAR(arm(skeleton).rotation, 10 + polyline(0, 0, 0.25, 0, 0.5, 100, 1, 100, t), 1e-4);
        EXPECT_NEAR(arm(skeleton).x, 5 + polyline(0, 0, 0.1, 5, 0.6, 10, 1, 10, t), 1e-4);
        EXPECT_NEAR(arm(skeleton).y, polyline(0, 0, 0.4, 0, 0.5, -20, 1, -20, t), 1e-4);
    }
}

// The stepped key holds 0 until the next key's exact time, where 50 takes over. From there the
// default is linear, so 0.75 gives 75, and with looping off a time of 2 stays on the last key's
// 100.
TEST(AnimTimeline, SteppedLinearAndClampedKeys) {
    AnimFixture f(R"("x":{"bones":{"arm":{"rotate":[{"value":0,"curve":"stepped"},{"time":0.5,"value":50},
        {"time":1,"value":100}]}}})");
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    const std::pair<float, float> cases[] = {{0.25f, 0}, {0.5f, 50}, {0.75f, 75}, {2, 100}};
    for (auto [t, value] : cases) {
        animation(f).apply(skeleton, -1, t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        EXPECT_FLOAT_EQ(arm(skeleton).rotation, 10 + value) << "t " << t;
    }
}

TEST(AnimTimeline, RelativeValuesBlendPerMixBlend) {
    // Setup rotation 10, keyed offset 20 from t 0.5, current rotation 50, alpha 0.5.
    AnimFixture f(R"("x":{"bones":{"arm":{"rotate":[{"time":0.5,"value":20}]}}})");
    ASSERT_TRUE(f.data) << f.error;
    struct Case {
        float time;
        MixBlend blend;
        float expected;
    } cases[] = {
        {1, MixBlend::Setup, 20},       {1, MixBlend::First, 40},     {1, MixBlend::Replace, 40},
        {1, MixBlend::Add, 60},         {0.25f, MixBlend::Setup, 10}, {0.25f, MixBlend::First, 30},
        {0.25f, MixBlend::Replace, 50}, {0.25f, MixBlend::Add, 50},
    };
    Skeleton skeleton(*f.data);
    for (const Case& c : cases) {
        // First, Replace and Add start from the current value, so it has to be put back before
        // each case.
        arm(skeleton).rotation = 50;
        animation(f).apply(skeleton, -1, c.time, false, nullptr, 0.5f, c.blend, MixDirection::In);
        EXPECT_FLOAT_EQ(arm(skeleton).rotation, c.expected) << "t " << c.time << " blend " << int(c.blend);
    }
}

// A plain mix of 2 and -2 at alpha 0.5 would give 0 and collapse the bone. Setup and First instead
// mix the magnitudes and take one side's sign: the keyed sign when mixing in, the setup sign when
// mixing out. Add is the exception, since it adds the difference from setup: 2 + (-2 - 2) * 0.5 =
// 0.
TEST(AnimTimeline, ScaleFlipsSignWithoutPassingThroughZero) {
    // Setup scaleX 2, keyed multiplier -1 (so -2).
    AnimFixture f(R"("x":{"bones":{"arm":{"scalex":[{"value":-1}]}}})");
    ASSERT_TRUE(f.data) << f.error;
    struct Case {
        float alpha;
        MixBlend blend;
        MixDirection direction;
        float expected;
    } cases[] = {
        {1, MixBlend::Setup, MixDirection::In, -2},    {1, MixBlend::Add, MixDirection::In, -2},
        {0.5f, MixBlend::Setup, MixDirection::In, -2}, {0.5f, MixBlend::First, MixDirection::In, -2},
        {0.5f, MixBlend::Setup, MixDirection::Out, 2}, {0.5f, MixBlend::Add, MixDirection::In, 0},
    };
    Skeleton skeleton(*f.data);
    for (const Case& c : cases) {
        // Two is both the setup scale and the current scale, so the magnitudes agree and a wrong
        // result can only come from the sign or the Add formula.
        arm(skeleton).scaleX = 2;
        animation(f).apply(skeleton, -1, 0, false, nullptr, c.alpha, c.blend, c.direction);
        EXPECT_FLOAT_EQ(arm(skeleton).scaleX, c.expected)
            << "alpha " << c.alpha << " blend " << int(c.blend) << " out " << int(c.direction);
    }
}

TEST(AnimTimeline, ColourTimelinesKeepTheirChannelsAndClamp) {
    AnimFixture f(R"("rgb":{"slots":{"body":{"rgb":[{"time":0.5,"color":"ff0000"}]}}},
        "dark":{"slots":{"box":{"rgba2":[{"light":"00ff0040","dark":"ffffff"}]}}})");
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    Slot& body = *skeleton.slots()[0];
    // The body slot's setup colour is white at this partial alpha. Because it is not 1, an rgb
    // timeline that overwrote alpha would be noticed.
    const float setupAlpha = 128 / 255.f;

    animation(f, "rgb").apply(skeleton, -1, 1, false, nullptr, 1, MixBlend::First, MixDirection::In);
    EXPECT_EQ(body.color, Color(1, 0, 0, setupAlpha)); // alpha left alone

    body.color = Color(0, 0, 1, 0.25f);
    // The 0.5 here is the mix weight, not a colour channel: red rises halfway to 1 and blue falls
    // halfway to 0, while the slot's own alpha of 0.25 stays.
    animation(f, "rgb").apply(skeleton, -1, 1, false, nullptr, 0.5f, MixBlend::First, MixDirection::In);
    EXPECT_EQ(body.color, Color(0.5f, 0, 0.5f, 0.25f));

    // Before the first key a setup blend restores the whole setup colour.
    body.color = Color(0, 0, 0, 0);
    animation(f, "rgb").apply(skeleton, -1, 0.25f, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
    EXPECT_EQ(body.color, Color(1, 1, 1, setupAlpha));

    Slot& box = *skeleton.slots()[1];
    // One rgba2 key drives both colours of the slot. The light half carries its own alpha, hex 40
    // or 64 of 255, while the dark half has three channels and is expected with alpha 1.
    animation(f, "dark").apply(skeleton, -1, 0, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
    EXPECT_EQ(box.color, Color(0, 1, 0, 64 / 255.f));
    EXPECT_EQ(box.darkColor, Color(1, 1, 1, 1));
}

// The last inherit key leaves its value out, which has to read as Normal. The skeleton is carried
// through the three applies, so their order matters.
TEST(AnimTimeline, SingleAxisTwoColourAndInheritKeysReadAsWritten) {
    AnimFixture f(R"("x":{"bones":{"arm":{"scaley":[{"value":3}],"sheary":[{"value":8}],
        "inherit":[{"inherit":"noScale"},{"time":0.5,"inherit":"onlyTranslation"},{"time":1}]}},
        "slots":{"box":{"rgb2":[{"light":"ff0000","dark":"00ff00"}]}}})");
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    const Animation& a = animation(f);
    // The two scales start at different values so that a mix-up shows: scaleY should go 2 + (3 -
    // 2) * 0.5 = 2.5, but starting from scaleX's 4 it would reach 3.5.
    arm(skeleton).scaleX = 4;
    arm(skeleton).scaleY = 2;
    a.apply(skeleton, -1, 0.25f, false, nullptr, 0.5f, MixBlend::First, MixDirection::In);
    EXPECT_FLOAT_EQ(arm(skeleton).scaleY, 2.5f); // blends from its own current value, not scaleX's
    EXPECT_FLOAT_EQ(arm(skeleton).scaleX, 4);
    EXPECT_FLOAT_EQ(arm(skeleton).shearY, 4);
    EXPECT_FLOAT_EQ(arm(skeleton).shearX, 0);
    // Inherit is a choice with nothing in between, so it switches completely even though this
    // apply has alpha 0.5.
    EXPECT_EQ(arm(skeleton).inherit, Inherit::NoScale);
    a.apply(skeleton, -1, 0.75f, false, nullptr, 1, MixBlend::First, MixDirection::In);
    EXPECT_EQ(arm(skeleton).inherit, Inherit::OnlyTranslation);
    a.apply(skeleton, -1, 2, false, nullptr, 1, MixBlend::First, MixDirection::In);
    EXPECT_EQ(arm(skeleton).inherit, Inherit::Normal);
    const Slot& box = *skeleton.slots()[1];
    // The first apply left these colours half mixed; the two later ones at alpha 1 bring them to
    // the keyed values exactly.
    EXPECT_EQ(box.color, Color(1, 0, 0, 1)); // rgb2 leaves alpha alone
    EXPECT_EQ(box.darkColor, Color(0, 1, 0, 1));
}

// The last keys sit at time 1, which makes the loop one second long. Events are reported for the
// span between the last and the current time, open at the start and closed at the end, so
// consecutive applies neither repeat nor drop one.
TEST(AnimTimeline, EventsFireInKeyOrderAcrossTheLoopWrap) {
    AnimFixture f(R"("x":{"bones":{"arm":{"rotate":[{"time":1,"value":0}]}},
        "events":[{"name":"step"},{"time":0.5,"name":"step","int":7,"string":"half"},{"time":1,"name":"step"}]})");
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    struct Case {
        // last and time are passed on unwrapped; fired lists the expected key times in the order
        // they must be reported.
        float last, time;
        std::vector<float> fired;
    } cases[] = {
        {-1, 0, {0}},      // an event at 0 fires on the first apply
        {0, 0.5f, {0.5f}}, // (last, time]
        {0.5f, 0.6f, {}},
        {0.75f, 1.25f, {1, 0}}, // wrapped: the end of the loop first, then from 0
    };
    for (const Case& c : cases) {
        // The list is new for each case, because the expectation covers its whole contents.
        std::vector<const Event*> events;
        animation(f).apply(skeleton, c.last, c.time, true, &events, 1, MixBlend::Setup, MixDirection::In);
        std::vector<float> times;
        for (const Event* e : events) times.push_back(e->time());
        EXPECT_EQ(times, c.fired) << "last " << c.last << " time " << c.time;
    }
    // Without looping, the span from 0.25 to 0.5 holds just the middle key, whose int and string
    // must arrive with the event.
    std::vector<const Event*> events;
    animation(f).apply(skeleton, 0.25f, 0.5f, false, &events, 1, MixBlend::Setup, MixDirection::In);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->intValue, 7);
    EXPECT_EQ(events[0]->stringValue, "half");
    EXPECT_EQ(events[0]->data().name, "step");
}

// An offset of -1 moves box from place 1 to place 0, so the order becomes 1, 0. The draw order key
// at time 1 has no offsets and means the setup order, while the attachment key at time 1 names
// null and clears the slot.
TEST(AnimTimeline, AttachmentAndDrawOrderAreInstantAndUndoneOnlyBySetupOut) {
    AnimFixture f(R"("x":{"slots":{"body":{"attachment":[{"time":0.5,"name":"b"},{"time":1,"name":null}]}},
        "drawOrder":[{"time":0.5,"offsets":[{"slot":"box","offset":-1}]},{"time":1}]})");
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    // Puts the setup attachment, a, in the slot first, so that a later change to b or back to a
    // can be told from the starting state.
    skeleton.setSlotsToSetupPose();
    Slot& body = *skeleton.slots()[0];
    const Animation& a = animation(f);
    // Reads the draw order as slot data indices, so 0, 1 is the setup order of body and box.
    auto order = [&] {
        return std::vector<int>{skeleton.drawOrder()[0]->data().index, skeleton.drawOrder()[1]->data().index};
    };

    a.apply(skeleton, -1, 0.75f, false, nullptr, 1, MixBlend::Replace, MixDirection::In);
    EXPECT_EQ(body.attachment()->name(), "b");
    EXPECT_EQ(order(), (std::vector<int>{1, 0}));
    a.apply(skeleton, -1, 0.75f, false, nullptr, 1, MixBlend::Replace, MixDirection::Out); // no effect
    EXPECT_EQ(body.attachment()->name(), "b");
    EXPECT_EQ(order(), (std::vector<int>{1, 0}));
    // The time still lies past the 0.5 keys, yet mixing out with a setup blend ignores them and
    // restores attachment a and the setup order.
    a.apply(skeleton, -1, 0.75f, false, nullptr, 1, MixBlend::Setup, MixDirection::Out);
    EXPECT_EQ(body.attachment()->name(), "a");
    EXPECT_EQ(order(), (std::vector<int>{0, 1}));
    a.apply(skeleton, -1, 1, false, nullptr, 1, MixBlend::Replace, MixDirection::In);
    EXPECT_EQ(body.attachment(), nullptr);
    EXPECT_EQ(order(), (std::vector<int>{0, 1}));
}

// The box mesh has 4 vertex values and no weights, so its keys are turned into positions: a key
// without vertices means the setup shape, and offset 2 with 10, 10 means 1, 2, 13, 14. The
// weighted wbox keeps its keys as offsets, with the values left out filled up with zeros.
TEST(AnimTimeline, DeformKeysHoldAbsolutePositionsOrPerInfluenceOffsets) {
    AnimFixture f(R"("x":{"attachments":{"default":{"box":{
        "box":{"deform":[{"time":0},{"time":1,"offset":2,"vertices":[10,10]}]},
        "wbox":{"deform":[{"vertices":[1,1]}]}}}}})");
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    skeleton.setSlotsToSetupPose();
    Slot& box = *skeleton.slots()[1];
    const Animation& a = animation(f);

    a.apply(skeleton, -1, 0.5f, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
    EXPECT_EQ(box.deform, (std::vector<float>{1, 2, 8, 9})); // setup 1 2 3 4, halfway to +10
    // Alpha mixes from the setup shape towards the sampled one: 3 goes halfway to 8, giving 5.5,
    // and 4 halfway to 9, giving 6.5.
    a.apply(skeleton, -1, 0.5f, false, nullptr, 0.5f, MixBlend::Setup, MixDirection::In);
    EXPECT_EQ(box.deform, (std::vector<float>{1, 2, 5.5f, 6.5f}));

    ASSERT_TRUE(skeleton.setAttachment("box", "wbox"));
    EXPECT_TRUE(box.deform.empty()); // another attachment: no deform carried over
    // The animation holds deform keys for both attachments, but those for box must not touch the
    // slot while it shows wbox.
    a.apply(skeleton, -1, 0, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
    EXPECT_EQ(box.deform, (std::vector<float>{1, 1, 0, 0})); // 2 floats per influence
}

// Mixes and softness are numbers and follow alpha, while the bend direction and stretch are flags
// that switch at once. The second argument of the fixture is the loader scale, which affects
// softness because it is a length, but not the mixes.
TEST(AnimTimeline, ConstraintTimelinesBlendMixesAndStepFlags) {
    AnimFixture f(R"("x":{"ik":{"reach":[{"mix":1,"softness":4,"bendPositive":false,"stretch":true}]},
        "transform":{"follow":[{"mixRotate":0.5,"mixX":0.25,"mixScaleX":0}]}})",
                  2);
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    IkConstraint& ik = *skeleton.ikConstraints()[0];
    TransformConstraint& tc = *skeleton.transformConstraints()[0];
    const Animation& a = animation(f);

    a.apply(skeleton, -1, 0, false, nullptr, 0.5f, MixBlend::Setup, MixDirection::In);
    EXPECT_FLOAT_EQ(ik.mix, 0.75f);  // setup 0.5 halfway to 1
    EXPECT_FLOAT_EQ(ik.softness, 4); // 4 × loader scale 2, halfway from 0
    EXPECT_EQ(ik.bendDirection, -1);
    EXPECT_TRUE(ik.stretch);
    // The key's 0.25 is mixed halfway from a setup of 1: 1 + (0.25 - 1) * 0.5 = 0.625.
    EXPECT_FLOAT_EQ(tc.mixY, 0.625f); // mixY defaults to the key's mixX
    // The scale mix follows the same rule: mixScaleY takes mixScaleX's 0, and halfway from 1 that
    // is 0.5.
    EXPECT_FLOAT_EQ(tc.mixScaleY, 0.5f);
    a.apply(skeleton, -1, 0, false, nullptr, 0.5f, MixBlend::Setup, MixDirection::Out);
    EXPECT_EQ(ik.bendDirection, 1); // flags back to the data's
    EXPECT_FALSE(ik.stretch);
}

// Builds the timelines directly, so the empty animation just supplies a skeleton. With 4 images
// and index 5, Once stops at 3, Loop gives 5 % 4 = 1, and Pingpong runs over a cycle of 6 and
// folds 5 back to 6 - 5 = 1. The reverse modes start at the last image: OnceReverse stops at 0 and
// LoopReverse gives 3 - 1 = 2. PingpongReverse starts 3 places into the cycle, (5 + 3) % 6 = 2.
TEST(AnimTimeline, SequenceModesPickTheFrame) {
    AnimFixture f(R"("x":{})");
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    RegionAttachment region("seq");
    region.sequence = std::make_unique<Sequence>(4);
    Slot& slot = *skeleton.slots()[0];
    // The slot must show the same region the timelines are built for, since the frame index is
    // written to the slot but belongs to that attachment's sequence.
    slot.setAttachment(&region);
    // Keyed at 0 with 0.1 s per image; at 0.5 s the sixth image is due (index 5 of 0, 1, 2, 3).
    const std::pair<SequenceMode, int> cases[] = {
        {SequenceMode::Hold, 0},
        {SequenceMode::Once, 3},
        {SequenceMode::Loop, 1},
        {SequenceMode::Pingpong, 1},
        {SequenceMode::OnceReverse, 0},
        {SequenceMode::LoopReverse, 2},
        {SequenceMode::PingpongReverse, 2},
    };
    for (auto [mode, expected] : cases) {
        SequenceTimeline timeline(1, 0, region, *region.sequence);
        timeline.setFrame(0, 0.f, mode, 0, 0.1f);
        timeline.apply(skeleton, -1, 0.5f, nullptr, 1, MixBlend::Replace, MixDirection::In);
        EXPECT_EQ(slot.sequenceIndex, expected) << "mode " << int(mode);
    }
    SequenceTimeline extreme(1, 0, region, *region.sequence); // huge index, vanishing delay: still a frame
    // Ten seconds at this delay is about 1e31 images, far beyond an int, and the start index is
    // already close to the int limit. Which frame comes out is not fixed here, just that it stays
    // within 0 to 3.
    extreme.setFrame(0, 0.f, SequenceMode::Loop, 2000000000, 1e-30f);
    extreme.apply(skeleton, -1, 10, nullptr, 1, MixBlend::Replace, MixDirection::In);
    EXPECT_GE(slot.sequenceIndex, 0);
    EXPECT_LT(slot.sequenceIndex, 4);
    // The slot still holds a frame from the previous timeline, so reading -1 afterwards proves
    // that the apply reset it.
    SequenceTimeline later(1, 0, region, *region.sequence);
    later.setFrame(0, 1.f, SequenceMode::Loop, 2, 0.1f);
    later.apply(skeleton, -1, 0.5f, nullptr, 1, MixBlend::First, MixDirection::In);
    EXPECT_EQ(slot.sequenceIndex, -1); // before the first key: the setup frame
}

TEST(AnimTimeline, PhysicsTimelinesDriveOneConstraintOrEveryGlobalOne) {
    AnimFixture f(R"("x":{"physics":{"":{"wind":[{"value":3}],"mass":[{"value":2}],"reset":[{"time":0.5}]},
        "still":{"strength":[{"value":50}]}}})");
    ASSERT_TRUE(f.data) << f.error;
    Skeleton skeleton(*f.data);
    PhysicsConstraint& wobble = *skeleton.physicsConstraints()[0];
    PhysicsConstraint& still = *skeleton.physicsConstraints()[1];
    animation(f).apply(skeleton, -1, 1, false, nullptr, 0.5f, MixBlend::Setup, MixDirection::In);
    EXPECT_FLOAT_EQ(wobble.wind, 1.5f);           // global wind: 0 halfway to 3
    // The mix is done on the mass and inverted afterwards: 4 + (2 - 4) * 0.5 = 3, so 1/3. Mixing
    // the inverses would give (1/4 + 1/2) / 2 = 0.375 instead.
    EXPECT_FLOAT_EQ(wobble.massInverse, 1 / 3.f); // mass 4 halfway to 2, stored inverted
    EXPECT_FLOAT_EQ(still.wind, 1);               // not flagged global
    EXPECT_FLOAT_EQ(still.strength, 75);          // setup 100 halfway to 50
    // The strength key belongs to the other constraint, so this one keeps its setup value.
    EXPECT_FLOAT_EQ(wobble.strength, 100);
}

// Loads the same text at scale 1 and 2. Translate is a length, so its keys and the value part of
// its handles must double; handle times and rotation must not. Rotate uses the same key values and
// handles as translate x, so scaling applied to the wrong timeline would show.
TEST(AnimTimeline, LoaderScaleAppliesToTranslateValuesAndHandles) {
    const std::string anim =
        R"("x":{"bones":{"arm":{"translate":[{"x":1,"curve":[0.3,3,0.6,3,0,0,1,0]},{"time":1,"x":3}],
        "rotate":[{"value":1,"curve":[0.3,3,0.6,3]},{"time":1,"value":3}]}}})";
    AnimFixture one(anim), two(anim, 2);
    ASSERT_TRUE(one.data && two.data) << one.error << two.error;
    Skeleton a(*one.data), b(*two.data);
    // These times lie between the keys, where the handles shape the result; at the keys themselves
    // an unscaled handle would go unnoticed.
    for (float t : {0.2f, 0.5f, 0.9f}) {
        animation(one).apply(a, -1, t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        animation(two).apply(b, -1, t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        // Setup x is 5 in one skeleton and 10 in the other. Taking it away leaves the animated
        // offset, so an offset of 2 in the first must be 4 in the second.
        EXPECT_NEAR(arm(b).x - 10, 2 * (arm(a).x - 5), 1e-4) << t; // setup x is scaled too
        EXPECT_FLOAT_EQ(arm(b).rotation, arm(a).rotation) << t;
    }
}

// Each text breaks one rule, and the message must name both the place and the reason. Two cases
// are about ranges: box is slot 1 of 2, so moving it by 4 leaves the list, and two deform values
// from offset 3 would fill places 3 and 4 of an array that ends at 3.
TEST(AnimTimeline, BadAnimationDataIsReportedWithWhereAndWhy) {
    struct Case {
        const char* animation;
        const char* expected;
    } cases[] = {
        {R"("x":{"bones":{"nope":{"rotate":[{"value":1}]}}})", "animation 'x': bone 'nope': no such bone"},
        {R"("x":{"bones":{"arm":{"spin":[{"value":1}]}}})", "bone 'arm' spin: unknown bone timeline"},
        {R"("x":{"slots":{"body":{"wobble":[{}]}}})", "slot 'body' wobble: unknown slot timeline"},
        {R"("x":{"slots":{"body":{"rgba":[{"color":"zz"}]}}})", "slot 'body' rgba: bad colour 'color'"},
        {R"("x":{"bones":{"arm":{"rotate":[{"value":1,"curve":[0.1]},{"time":1}]}}})", "curve needs 4 numbers"},
        {R"("x":{"bones":{"arm":{"rotate":[{"time":1},{"time":0.5}]}}})", "keys are not in time order"},
        {R"("x":{"events":[{"name":"boom"}]})", "event 'boom': no such event"},
        {R"("x":{"drawOrder":[{"offsets":[{"slot":"box","offset":4}]}]})", "drawOrder slot 'box': offset moves it"},
        {R"("x":{"attachments":{"default":{"box":{"box":{"deform":[{"offset":3,"vertices":[1,2]}]}}}}})",
         "writes past the attachment's 4 vertex values"},
        {R"("x":{"attachments":{"default":{"box":{"box":{"sequence":[{}]}}}}})", "the attachment has no sequence"},
        {R"("x":{"physics":{"nope":{"mix":[{}]}}})", "physics 'nope': no such physics constraint"},
        {R"("x":{"ik":{"reach":{"mix":1}}})", "ik 'reach': keys are not an array"},
    };
    for (const Case& c : cases) {
        AnimFixture f(c.animation);
        EXPECT_FALSE(f.data) << c.animation;
        // rfind with position 0 can match only at the very start, so this checks that the message
        // begins with the file name. The next check accepts its text anywhere, which leaves the
        // rest of the wording free.
        EXPECT_EQ(f.error.rfind("fixture.json: ", 0), 0u) << f.error;
        EXPECT_NE(f.error.find(c.expected), std::string::npos) << f.error;
    }
}

} // namespace
