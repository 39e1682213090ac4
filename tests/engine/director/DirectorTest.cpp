/*
 * Drives the director frame by frame on a test stage and checks when scenes change, how a fade
 * runs, when pooled objects are freed and how stopping affects the main loop. Scenes that log
 * their life-cycle calls share one journal, so the order of calls across the old and the new scene
 * can be compared as a single list. A requested scene change is carried out by the next step, so
 * the tests step once after replaceScene before they look at the result.
 */
#include "support/LogCapture.h"
#include "support/StageTest.h"

#include "backend/headless/FixedStepClock.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/director/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using stage::Vec2;

using Journal = std::vector<std::string>;

/// A scene that writes its life-cycle calls into a journal it shares (it may outlive the test body).
struct JournalScene : stage::Scene {
    std::shared_ptr<Journal> journal;
    std::string label;
    static JournalScene* make(const std::shared_ptr<Journal>& j, const std::string& name) {
        auto* s = stage::createWithInit<JournalScene>();
        s->journal = j;
        s->label = name;
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        journal->push_back(label + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal->push_back(label + " ready");
    }
    void onExit() override {
        journal->push_back(label + " exit");
        Scene::onExit();
    }
    void cleanup() override {
        journal->push_back(label + " cleanup");
        Scene::cleanup();
    }
};

using Director = support::StageTest;

TEST_F(Director, ReplaceTakesEffectAtTheNextFrameAndCleansUpTheOldScene) {
    auto jp = std::make_shared<Journal>();
    Journal& j = *jp;
    stage::RefPtr<JournalScene> a(JournalScene::make(jp, "a")); // outlives its time as the running scene
    stage.run(a.get());
    EXPECT_EQ(stage.director().getRunningScene(), a.get());
    int ticks = 0;
    // Would tick about ten times in the second stepped below if the old scene's actions went on; a
    // is still held, so cleanup has to stop them, not its destruction.
    a->runAction(stage::RepeatForever::create(
        stage::Sequence::create({stage::DelayTime::create(0.1f), stage::CallFunc::create([&] { ++ticks; })})));

    auto* b = JournalScene::make(jp, "b");
    stage.director().replaceScene(b);
    EXPECT_EQ(stage.director().getRunningScene(), a.get()) << "the change waits for the next frame";
    stage.step();
    EXPECT_EQ(stage.director().getRunningScene(), b);
    EXPECT_EQ(j, (std::vector<std::string>{"a enter", "a ready", "a exit", "a cleanup", "b enter", "b ready"}));
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u) << "cleanup stops the old scene's actions";
    stage.stepSeconds(1);
    EXPECT_EQ(ticks, 0);
}

TEST_F(Director, FadeCrossesThroughTheColourAndBlocksTouches) {
    auto jp = std::make_shared<Journal>();
    Journal& j = *jp;
    auto* a = JournalScene::make(jp, "a");
    auto* b = JournalScene::make(jp, "b");
    stage.run(a);
    int touches = 0;
    auto* l = stage::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](stage::Touch*) { return ++touches, true; };
    // Fixed priority ties the listener to no node, so it outlives the scene change and can hear
    // the tap after the fade as well.
    stage.director().getEventDispatcher()->addEventListenerWithFixedPriority(l, -1);

    auto* fade = stage::TransitionFade::create(0.5f, b, stage::Color3B::BLACK);
    stage.director().replaceScene(fade);
    stage.step();
    EXPECT_TRUE(stage.director().isInTransition());
    EXPECT_EQ(j.back(), "b enter") << "the new scene enters when the transition starts";
    touch.tap({100, 100});
    EXPECT_EQ(touches, 0) << "input is blocked during the transition";

    // The step above was frame 1, so this reaches frame 15, and 15/60 = 0.25 s is the midpoint of
    // the 0.5 s fade.
    stage.step(14); // 0.25 s: the old scene is fully veiled
    EXPECT_EQ(fade->getVeilOpacity(), 255);
    auto veil = stage.renderer().drawsOf(fade);
    ASSERT_EQ(veil.size(), 1u);
    EXPECT_EQ(veil[0].color, stage::Color4B(0, 0, 0, 255));
    EXPECT_EQ(veil[0].bounds, stage::Rect(0, 0, 1920, 1080));
    EXPECT_EQ(std::count(j.begin(), j.end(), "a exit"), 0) << "the old scene runs until the end";

    stage.step(7);
    EXPECT_GT(fade->getVeilOpacity(), 0);
    EXPECT_LT(fade->getVeilOpacity(), 255);
    stage.step(7);
    EXPECT_TRUE(stage.director().isInTransition()) << "29 frames are short of 0.5 s";
    // Frame 30 brings the time to 30/60 = 0.5 s and ends the fade.
    stage.step();
    EXPECT_FALSE(stage.director().isInTransition());
    EXPECT_EQ(stage.director().getRunningScene(), b);
    EXPECT_TRUE(stage.renderer().drawsOf(fade).empty()) << "no veil once the transition is over";
    // Unlike in a plain replace, b enters before a exits, since both are alive during the fade; b
    // is told it is ready only after a has been cleaned up.
    EXPECT_EQ(j, (std::vector<std::string>{"a enter", "a ready", "b enter", "a exit", "a cleanup", "b ready"}));
    touch.tap({100, 100});
    EXPECT_EQ(touches, 1);
}

TEST_F(Director, FirstSceneThroughAFadeAndAReplaceThatCutsAFadeShort) {
    auto jp = std::make_shared<Journal>();
    Journal& j = *jp;
    auto* a = JournalScene::make(jp, "a");
    auto* fade = stage::TransitionFade::create(0.5f, a);
    stage.run(fade);
    stage.step();
    EXPECT_EQ(fade->getVeilOpacity(), 255) << "without an old scene the first half is the colour";
    EXPECT_EQ(j, (std::vector<std::string>{"a enter"}));

    auto* b = JournalScene::make(jp, "b");
    stage.director().replaceScene(b);
    stage.step();
    EXPECT_EQ(stage.director().getRunningScene(), b);
    EXPECT_FALSE(stage.director().isInTransition());
    EXPECT_FALSE(stage.director().getEventDispatcher()->isTouchBlocked());
    // a had only entered when its fade was cut short, yet it still gets its ready call before the
    // exit, so it sees enter, ready, exit and cleanup in full.
    EXPECT_EQ(j, (std::vector<std::string>{"a enter", "a ready", "a exit", "a cleanup", "b enter", "b ready"}));
}

TEST_F(Director, FadeEndsOnTheFrameThatReachesItsDuration) {
    // Each pair is a frame length and the number of frames that fill 0.5 s, for example 0.5 / 0.02
    // = 25. These lengths are not exact in binary, so a rounded sum must not cost an extra frame.
    for (auto [step, frames] : {std::pair{1.0f / 60, 30}, {0.02f, 25}, {1.0f / 30, 15}, {0.1f, 5}}) {
        stage.director().reset();
        stage.run(stage::Scene::create());
        stage.director().replaceScene(stage::TransitionFade::create(0.5f, stage::Scene::create()));
        int n = 0;
        // The first pass also installs the transition, so the condition is tested after the frame.
        // The frame that ends the fade skips ++n, hence n + 1 below: with 0.1 s steps n is 4 after
        // frame 4, and frame 5 stops the loop. The limit of 100 ends the loop if a fade does not
        // finish.
        do {
            stage.director().mainLoop(step);
        } while (stage.director().isInTransition() && ++n < 100);
        EXPECT_EQ(n + 1, frames) << "step " << step;
    }
}

TEST_F(Director, BadScenesAreRefused) {
    support::LogCapture log;
    stage.director().replaceScene(nullptr);
    EXPECT_EQ(stage::TransitionFade::create(1, nullptr), nullptr);
    auto* a = stage::Scene::create();
    stage.run(a);
    // A fade into the scene that is already running is refused as a whole, so a stays the running
    // scene.
    stage.director().replaceScene(stage::TransitionFade::create(1, a));
    stage.step();
    EXPECT_EQ(stage.director().getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(log.errors().size(), 3u);
}

TEST_F(Director, AutoreleasedObjectsLiveToTheEndOfTheFrame) {
    stage.run(stage::Scene::create());
    stage::Node* loose = nullptr;
    stage::Node* kept = nullptr;
    // With a delay of 0 this runs within the next step, so both nodes are created in mid-frame and
    // handed to the pool that is drained when that frame ends. Only kept has a parent to hold it.
    stage.director().getRunningScene()->scheduleOnce(
        [&](float) {
            loose = stage::Node::create();
            kept = stage::Node::create();
            stage.director().getRunningScene()->addChild(kept);
            EXPECT_TRUE(stage::AutoreleasePool::current().contains(loose));
        },
        0, "make");
    stage.step();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(stage::AutoreleasePool::current().size(), 0u) << "the pool is drained after every frame";
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "only the parent holds it now";
    // `loose` is gone; under ASAN touching it would fail the run.
}

TEST_F(Director, StoppedAnimationRunsNoFrames) {
    stage.run(stage::Scene::create());
    int updates = 0;
    stage.director().getRunningScene()->schedule([&](float) { ++updates; }, 0, "tick");
    stage.director().stopAnimation();
    stage.step(5);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(stage.director().getTotalFrames(), 0u);
    stage.director().startAnimation();
    stage.step(2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(stage.renderer().getFrameCount(), 2);
}

TEST_F(Director, FrameIntervalMustBePositive) {
    support::LogCapture log;
    // An interval must be finite as well as positive: infinity would pass a bare check against
    // zero. A refused value leaves the previous interval of 1/60 in place.
    for (float bad : {0.f, -1.f, std::numeric_limits<float>::infinity()}) stage.director().setAnimationInterval(bad);
    EXPECT_FLOAT_EQ(stage.director().getAnimationInterval(), 1.0f / 60);
    EXPECT_EQ(log.errors().size(), 3u);
    stage.director().setAnimationInterval(1.0f / 30);
    EXPECT_FLOAT_EQ(stage.director().getAnimationInterval(), 1.0f / 30);
}

struct CountingApp : stage::Application {
    bool launchOk = true;
    bool applicationDidFinishLaunching() override {
        stage::Director::getInstance()->runWithScene(stage::Scene::create());
        return launchOk;
    }
};

struct CountingClock : stage::FixedStepClock {
    int resets = 0;
    void reset() override { ++resets; }
};

TEST_F(Director, ApplicationRunsFramesAndResetsTheClockAfterAStop) {
    CountingApp app;
    EXPECT_EQ(stage::Application::getInstance(), &app);
    CountingClock clock;
    long iterations = 0;
    // The callback runs in every iteration, also while the director is stopped, which is what lets
    // it start the director again. Stopped in the 3rd and started in the 6th, the loop runs 10 - 3
    // = 7 frames.
    int code = app.run(clock, 10, [&] {
        ++iterations;
        if (iterations == 3) stage.director().stopAnimation();
        if (iterations == 6) stage.director().startAnimation();
        return true;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(iterations, 10);
    EXPECT_EQ(stage.director().getTotalFrames(), 7u) << "three iterations ran while stopped";
    // One stop gives one reset; starting the loop adds none.
    EXPECT_EQ(clock.resets, 1);

    app.launchOk = false;
    support::LogCapture log;
    EXPECT_EQ(app.run(clock, 10), 1);
    EXPECT_TRUE(log.hasError("launching failed"));

    stage.director().end();
    app.launchOk = true;
    EXPECT_EQ(app.run(clock), 0) << "an ended director leaves the loop at once";
}

} // namespace
