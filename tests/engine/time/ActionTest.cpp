/*
 * Runs actions on nodes of a headless stage and checks on which frame they take effect, where they
 * leave the node and when they stop counting as running. Each fixture test starts with a fresh
 * running scene and one child node; step() then advances time by 1/60 s frames, so 0.1 s is 6
 * frames. Much of the checking is about frame boundaries: time left over from one step goes to the
 * next, and callbacks may stop, start or remove actions while these are being stepped. The easing
 * curves are evaluated directly, without running frames.
 */
#include "support/LogCapture.h"
#include "support/StageTest.h"

#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using stage::Vec2;

class Actions : public support::StageTest {
  protected:
    void SetUp() override {
        scene = stage::Scene::create();
        stage.run(scene);
        node = stage::Node::create();
        scene->addChild(node);
    }
    /// Steps until `flag` turns true; returns the frame number (1-based) or -1 after `limit` frames.
    int frameWhen(const bool& flag, int limit = 600) {
        // `flag` is a reference, so the check after a step sees what a callback set during it.
        for (int f = 1; f <= limit; ++f) {
            stage.step();
            if (flag) return f;
        }
        // No expected frame is negative, so a callback that did not run shows up as a mismatch.
        return -1;
    }
    stage::Scene* scene = nullptr;
    stage::Node* node = nullptr;
};

TEST_F(Actions, SequenceHandsUnusedTimeToTheNextStep) {
    struct Case {
        std::vector<float> moves; // durations of MoveBy (100, 0) steps before the call
        int callFrame;            // frame (1/60 s) whose update runs the call
    };
    // The call is due on the frame where the summed durations end: 0.05 + 0.2 s is 3 + 12 = 15
    // frames. In the last case the move of zero duration must still add its 100 points without
    // using up a frame.
    const Case cases[] = {{{0.25f}, 15}, {{0.1f, 0.1f, 0.1f}, 18}, {{0.05f, 0.2f}, 15}, {{0.f, 0.5f}, 30}};
    for (const Case& c : cases) {
        node->setPosition(0, 0);
        bool called = false;
        Vec2 atCall;
        stage::Vector<stage::Action*> steps;
        for (float d : c.moves) steps.pushBack(stage::MoveBy::create(d, {100, 0}));
        steps.pushBack(stage::CallFunc::create([&] {
            called = true;
            atCall = node->getPosition();
        }));
        node->runAction(stage::Sequence::createWithVector(steps));
        EXPECT_EQ(frameWhen(called), c.callFrame) << c.moves.size() << " moves";
        EXPECT_FLOAT_EQ(atCall.x, 100.f * static_cast<float>(c.moves.size())) << "the moves ended first";
        // The call is the last step, so the sequence has to end in the same frame rather than one
        // later.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Actions, SequenceStepsShareAFrameWithoutLosingTime) {
    // Three 0.1 s moves of 60 points: at 0.15 s the node is half-way through the second one.
    node->runAction(stage::Sequence::create({stage::MoveBy::create(0.1f, {60, 0}), stage::MoveBy::create(0.1f, {60, 0}),
                                             stage::MoveBy::create(0.1f, {60, 0})}));
    // Nine frames are 0.15 s: the first move gives 60 and half of the second gives 30, hence 90. A
    // step that began afresh on the next frame would fall behind.
    stage.step(9);
    EXPECT_NEAR(node->getPositionX(), 90, 1e-3);
    stage.step(9);
    EXPECT_FLOAT_EQ(node->getPositionX(), 180);

    // Calls between delays run on time.
    std::vector<int> at;
    // The delays end on frames 6 and 12. The counter goes up after a frame has run, so the
    // callbacks read 5 and 11 past the start.
    node->runAction(stage::Sequence::create(
        {stage::DelayTime::create(0.1f), stage::CallFunc::create([&] { at.push_back(int(stage.frames())); }),
         stage::DelayTime::create(0.1f), stage::CallFunc::create([&] { at.push_back(int(stage.frames())); })}));
    const long start = stage.frames();
    stage.step(12);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0] - start, 5) << "frames() counts the frame after it ran";
    EXPECT_EQ(at[1] - start, 11);
}

TEST_F(Actions, StopAllActionsInsideACallbackIsSafe) {
    bool later = false;
    int other = 0;
    // Runs beside the sequence as a witness: its count has to freeze once the callback stops the
    // node's actions.
    node->runAction(stage::RepeatForever::create(stage::CallFunc::create([&] { ++other; })));
    node->runAction(stage::Sequence::create({stage::MoveBy::create(0.1f, {10, 0}), stage::CallFunc::create([&] {
                                                 // This stops the very sequence that is calling it.
                                                 // The sequence must then not go on to its next step,
                                                 // and the move started on the following line must
                                                 // survive the stop.
                                                 node->stopAllActions();
                                                 node->runAction(stage::MoveTo::create(0.1f, {500, 0}));
                                             }),
                                             stage::CallFunc::create([&] { later = true; })}));
    stage.step(6);
    EXPECT_FALSE(later) << "steps after the stop do not run";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "only the action started in the callback is left";
    const int otherAtStop = other;
    // The new move steps from frame 7 on and lasts 6 frames, so it just reaches 500.
    stage.step(6);
    EXPECT_EQ(other, otherAtStop);
    EXPECT_FLOAT_EQ(node->getPositionX(), 500);
}

TEST_F(Actions, ActionStartedFromACallbackStepsFromTheNextFrame) {
    int ticks = 0;
    // The tween calls back on each tick, so `ticks` counts how often the new actions were stepped.
    auto tween = [&] { return stage::ActionFloat::create(1, 0, 1, [&](float) { ++ticks; }); };
    auto* later = stage::Node::create();
    scene->addChild(later);
    // Starts a tween on the node being stepped and on one whose turn is still to come in this
    // frame; the second would tick too early if new actions were not held back.
    node->runAction(stage::Sequence::create({stage::DelayTime::create(0.1f), stage::CallFunc::create([&] {
                                                 later->runAction(tween());
                                                 node->runAction(tween());
                                             })}));
    // `later` runs an action started after `node`'s, so it is stepped after `node` within a frame.
    later->runAction(stage::RepeatForever::create(stage::DelayTime::create(1)));
    stage.step(6);
    EXPECT_EQ(ticks, 0) << "neither new action may take the frame it was made in";
    stage.step();
    // One tick from each of the two tweens.
    EXPECT_EQ(ticks, 2);
}

TEST_F(Actions, RemoveSelfEndsTheNodeAndTheRestOfItsSequence) {
    bool after = false;
    // RemoveSelf takes the node out of the scene, so this handle keeps it alive for the checks
    // below.
    stage::RefPtr<stage::Node> watch(node);
    node->runAction(stage::Sequence::create(
        {stage::FadeOut::create(0.1f), stage::RemoveSelf::create(), stage::CallFunc::create([&] { after = true; })}));
    stage.step(6);
    EXPECT_EQ(node->getParent(), nullptr);
    // The fade ends and the removal happens in the same frame, so the final opacity must be set
    // before the node leaves.
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FALSE(after);
    EXPECT_EQ(watch->getReferenceCount(), 1u) << "nothing but this test holds the node";
}

TEST_F(Actions, RepeatAndRepeatForeverCountWholeRuns) {
    int n = 0;
    node->runAction(stage::Repeat::create(
        stage::Sequence::create({stage::DelayTime::create(0.1f), stage::CallFunc::create([&] { ++n; })}), 3));
    // Runs end on frames 6 and 12, and the third is due on frame 18, one frame past this point.
    stage.step(17);
    EXPECT_EQ(n, 2);
    stage.step(1);
    EXPECT_EQ(n, 3);
    // Long enough for five more runs, none of which may happen.
    stage.step(30);
    EXPECT_EQ(n, 3);

    int m = 0;
    node->runAction(stage::RepeatForever::create(
        stage::Sequence::create({stage::DelayTime::create(0.05f), stage::CallFunc::create([&] { ++m; })})));
    // 60 frames are 1 s, which holds 20 runs of 0.05 s. Losing a little time between runs would
    // lower the count.
    stage.step(60);
    EXPECT_EQ(m, 20) << "a run's leftover time carries into the next";
}

TEST_F(Actions, SpawnRunsItsActionsTogether) {
    node->runAction(stage::Spawn::create({stage::MoveTo::create(0.5f, {300, 0}), stage::FadeOut::create(0.25f)}));
    // 0.25 s ends the fade but is half of the move, so the spawn has to go on running for its
    // longer member.
    stage.step(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 150, 0.5);
    stage.step(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 300);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, EachActionEndsOnItsTarget) {
    // `make` builds a new action for a new node, so no case inherits state from another. `holds`
    // mostly compares exactly, since an action has to land on its target and not merely near it.
    struct Case {
        std::string name;
        std::function<stage::Action*()> make;
        std::function<bool(const stage::Node&)> holds;
    };
    // Nodes start at rotation 0, so RotateTo 350 goes the short way and ends at -10, while
    // RotateBy keeps its full 450 without wrapping.
    const std::vector<Case> cases = {
        {"MoveTo",
         [] {
             return stage::MoveTo::create(0.2f, {10, 20});
         },
         [](const stage::Node& n) { return n.getPosition() == Vec2(10, 20); }},
        {"ScaleTo", [] { return stage::ScaleTo::create(0.2f, 2, 3); },
         [](const stage::Node& n) { return n.getScaleX() == 2 && n.getScaleY() == 3; }},
        {"ScaleBy", [] { return stage::ScaleBy::create(0.2f, 0.5f); },
         [](const stage::Node& n) { return n.getScaleX() == 0.5f && n.getScaleY() == 0.5f; }},
        {"RotateBy", [] { return stage::RotateBy::create(0.2f, 450); },
         [](const stage::Node& n) { return n.getRotation() == 450; }},
        {"RotateTo short way", [] { return stage::RotateTo::create(0.2f, 350); },
         [](const stage::Node& n) { return std::fabs(n.getRotation() - -10) < 1e-4; }},
        {"FadeTo", [] { return stage::FadeTo::create(0.2f, 100); },
         [](const stage::Node& n) { return n.getOpacity() == 100; }},
        {"FadeOut", [] { return stage::FadeOut::create(0.2f); },
         [](const stage::Node& n) { return n.getOpacity() == 0; }},
        {"TintTo", [] { return stage::TintTo::create(0.2f, 10, 20, 30); },
         [](const stage::Node& n) {
             return n.getColor() == stage::Color3B{10, 20, 30};
         }},
        {"Hide", [] { return stage::Hide::create(); }, [](const stage::Node& n) { return !n.isVisible(); }},
        {"eased MoveTo",
         [] {
             return stage::EaseElasticOut::create(stage::MoveTo::create(0.2f, {7, 7}));
         },
         [](const stage::Node& n) { return n.getPosition() == Vec2(7, 7); }},
    };
    for (const Case& c : cases) {
        auto* n = stage::Node::create();
        scene->addChild(n);
        n->runAction(c.make());
        // 12 frames are the 0.2 s of the timed cases; Hide needs no more than the first of them.
        stage.step(12);
        EXPECT_TRUE(c.holds(*n)) << c.name;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(Actions, EaseCurves) {
    auto* inner = stage::DelayTime::create(1);
    struct Case {
        const char* name;
        stage::ActionEase* ease;
        float t, expected;
    };
    // With rate 2 the in-out curve gives 0.5 * (2 * 0.25)^2 = 0.125 at a quarter, and its mirror 1
    // - 0.125 = 0.875 at three quarters. Sine in at one half is 1 - cos(45 degrees), about 0.2929.
    const Case cases[] = {
        {"sine in", stage::EaseSineIn::create(inner), 0.5f, 0.2928932f},
        {"sine out", stage::EaseSineOut::create(inner), 0.5f, 0.7071068f},
        {"sine in-out", stage::EaseSineInOut::create(inner), 0.25f, 0.1464466f},
        {"in-out rate 2", stage::EaseInOut::create(inner, 2), 0.25f, 0.125f},
        {"in-out rate 2", stage::EaseInOut::create(inner, 2), 0.75f, 0.875f},
        {"bounce out", stage::EaseBounceOut::create(inner), 0.5f, 0.765625f},
        {"elastic out", stage::EaseElasticOut::create(inner, 0.3f), 0.5f, 1.015625f}, // overshoots
        {"elastic out", stage::EaseElasticOut::create(inner, 0.6f), 0.3f, 1.125f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.ease->ease(c.t), c.expected, 1e-5) << c.name << " at " << c.t;
        // A curve that missed 0 or 1 at its ends would make the eased action jump at the start or
        // stop off its target.
        EXPECT_NEAR(c.ease->ease(0), 0, 1e-5) << c.name;
        EXPECT_NEAR(c.ease->ease(1), 1, 1e-5) << c.name;
    }
}

TEST_F(Actions, FloatTweenCallsEveryTickAndEndsOnTheTarget) {
    std::vector<float> seen;
    node->runAction(stage::ActionFloat::create(0.1f, 10, 20, [&](float v) { seen.push_back(v); }));
    stage.step(10);
    // 0.1 s is 6 ticks, so the other 4 steps must not call back. The first value is already one
    // tick in, 10 + 10/6, not the starting 10.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen[0], 10 + 10.f / 6, 1e-3);
    // Compared exactly: the last call has to pass the target itself, without rounding error.
    EXPECT_EQ(seen.back(), 20);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// Stands in for a sprite: records the indexes it is told to show and ignores the picture.
struct FrameNode : stage::Node {
    std::vector<int> shown;
    void setAnimationFrame(stage::Ref*, int index) override { shown.push_back(index); }
};

TEST_F(Actions, AnimateShowsEachFrameOnTime) {
    auto* n = stage::createWithInit<FrameNode>();
    scene->addChild(n);
    stage::Vector<stage::Ref*> frames;
    for (int i = 0; i < 3; ++i) frames.pushBack(stage::Node::create());
    // Three pictures of 0.1 s, played twice, last 36 frames; the 40 steps below run past the end.
    auto* anim = stage::Animation::create(frames, 0.1f, 2);
    n->runAction(stage::Animate::create(anim));
    std::vector<std::pair<int, int>> changes; // (frame, index)
    for (int f = 1; f <= 40; ++f) {
        std::size_t before = n->shown.size();
        stage.step();
        if (n->shown.size() != before) changes.emplace_back(f, n->shown.back());
    }
    // Picture 0 appears with the first step, and later ones on multiples of 6 frames. The second
    // round starts on frame 18, and nothing follows frame 30, so the last picture stays when the
    // animation ends.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}, {6, 1}, {12, 2}, {18, 0}, {24, 1}, {30, 2}}));
}

TEST_F(Actions, ActionsWaitForTheNodeToRunAndClonesRunApart) {
    stage::RefPtr<stage::Node> off(stage::Node::create()); // off the tree only this handle keeps it
    auto* move = stage::MoveBy::create(0.1f, {50, 0});
    off->runAction(move);
    stage.step(10);
    EXPECT_EQ(off->getPositionX(), 0) << "not on the tree yet";
    scene->addChild(off.get());
    auto* twin = stage::Node::create();
    scene->addChild(twin);
    // The clone keeps its own progress, so both nodes can make the same move at once.
    twin->runAction(move->clone());
    {
        support::LogCapture log;
        // `move` already belongs to `off`, so this call is refused with an error that points to
        // clone(). Had it been accepted, `twin` would not end at 50.
        twin->runAction(move); // one instance, one node
        EXPECT_TRUE(log.hasError("clone"));
    }
    stage.step(6);
    EXPECT_FLOAT_EQ(off->getPositionX(), 50);
    EXPECT_FLOAT_EQ(twin->getPositionX(), 50);
}

} // namespace
