// 3.x animation data: its curve encodings, short-way rotation keys and AnimationState rules.
#include "AnimFixture.h"

#include "spine/Animation.h"
#include "spine/AnimationJson.h"
#include "spine/AnimationState.h"
#include "spine/AnimationStateData.h"
#include "spine/JsonValue.h"

using namespace spine;
using namespace spine::test;

namespace {

// The fixture skeleton marked as a 3.8 export, with `animations` read the 3.x way.
struct LegacyFixture {
    AnimFixture base{
        R"("modern":{"bones":{"arm":{"rotate":[{"value":0,"curve":[0.25,0,0.5,100]},{"time":1,"value":100}],
        "translate":[{"x":0,"y":0,"curve":[0.1,5,0.6,10,0.1,-10,0.6,-20]},{"time":1,"x":10,"y":-20}]}}})"};
    std::string error;

    explicit LegacyFixture(const std::string& animations) {
        if (!base.data) {
            error = base.error;
            return;
        }
        base.data->version = "3.8.99";
        auto json = JsonValue::parse("{" + animations + "}", &error);
        if (json && !readAnimations(*json, *base.data, 1, "legacy.json", &error) && error.empty())
            error = "readAnimations failed";
    }
    SkeletonData& data() { return *base.data; }
    const Animation& anim(const char* name) { return *data().findAnimation(name); }
};

TEST(AnimLegacy, NormalizedCurvesSampleLikeTheirAbsoluteForm) {
    // Both 3.x encodings of one curve per key, against the 4.x file's per-value curves of the same shape.
    LegacyFixture f(
        R"("c38":{"bones":{"arm":{"rotate":[{"angle":0,"curve":0.25,"c3":0.5},{"time":1,"angle":100}],
        "translate":[{"x":0,"y":0,"curve":[0.1,0.5,0.6,1]},{"time":1,"x":10,"y":-20}]}}})");
    ASSERT_TRUE(f.error.empty()) << f.error;
    Skeleton a(f.data()), b(f.data());
    for (float t : {0.05f, 0.3f, 0.5f, 0.8f, 0.99f}) {
        f.anim("c38").apply(a, -1, t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        f.anim("modern").apply(b, -1, t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        const Bone& la = *a.bones()[1];
        const Bone& lb = *b.bones()[1];
        EXPECT_NEAR(la.rotation, lb.rotation, 1e-4) << t;
        EXPECT_NEAR(la.x, lb.x, 1e-4) << t;
        EXPECT_NEAR(la.y, lb.y, 1e-4) << t;
    }
}

TEST(AnimLegacy, RotationKeysTurnTheShortWay) {
    LegacyFixture f(
        R"("turn":{"bones":{"arm":{"rotate":[{"angle":170},{"time":1,"angle":-170},{"time":2,"angle":0}]}}})");
    ASSERT_TRUE(f.error.empty()) << f.error;
    Skeleton skeleton(f.data());
    const std::pair<float, float> cases[] = {{0.5f, 180}, {1, 190}, {1.5f, 275}, {2, 360}};
    for (auto [t, rotation] : cases) {
        f.anim("turn").apply(skeleton, -1, t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        EXPECT_NEAR(skeleton.bones()[1]->rotation - 10, rotation, 1e-3) << t; // setup rotation 10
    }
}

TEST(AnimLegacy, StateUsesTheOlderDelayAndLoopCompleteRules) {
    LegacyFixture f(R"("loop":{"bones":{"arm":{"rotate":[{"angle":0},{"time":1,"angle":0}]}}},
        "other":{"bones":{"arm":{"rotate":[{"angle":0},{"time":1,"angle":0}]}}})");
    ASSERT_TRUE(f.error.empty()) << f.error;
    AnimationStateData data(f.data());
    data.setDefaultMix(0.25f);
    Skeleton skeleton(f.data());

    AnimationState state(data);
    state.setEmptyAnimation(0, 0);
    state.update(0.1f);
    state.apply(skeleton);
    // After a 0-length entry the next one starts at its track time (no mix subtracted).
    EXPECT_FLOAT_EQ(state.addAnimation(0, &f.anim("loop"), true, 0)->delay(), 0.1f);

    AnimationState empty(data);
    empty.setAnimation(0, &f.anim("other"), false);
    // Mix subtracted twice: the requested 0.5 and the data's 0.25.
    EXPECT_FLOAT_EQ(empty.addEmptyAnimation(0, 0.5f, 0)->delay(), 1 - 0.5f - 0.25f);

    // A loop end passed inside one update without the wrapped time going down: no complete in 3.x.
    AnimationState loops(data);
    int completes = 0;
    loops.setListener([&](AnimationState&, EventType type, TrackEntry&, const Event*) {
        if (type == EventType::Complete) ++completes;
    });
    loops.setAnimation(0, &f.anim("loop"), true);
    loops.update(0.5f);
    loops.apply(skeleton);
    loops.update(1);
    loops.apply(skeleton);
    EXPECT_EQ(completes, 0);
    loops.update(0.75f);
    loops.apply(skeleton);
    EXPECT_EQ(completes, 1);
}

} // namespace
