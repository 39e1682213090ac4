/*
 * Drives the tutorial pointer frame by frame and checks its visibility, pose and animation calls.
 * PointerTutorialTest works with the recorder of SceneFixture, whose trackCalls_ lists the
 * animations asked for, while PointerTutorialSkeletonTest loads skeleton files through the engine
 * and reads track 0 back. A test configures a pointer, adds it to the scene, calls Start() and
 * then steps, since the delay and the motion advance with the frames. Expected times are therefore
 * frame counts, and the sums of the steps matter.
 */
#include "SceneFixture.h"

#include "game/data/SkeletonLoader.h"
#include "game/scene/PointerTutorial.h"

#include "support/GoldenFile.h"
#include "support/TreeDump.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SkeletonDataCache.h"
#include "spine/Animation.h"
#include "spine/TrackEntry.h"

namespace {
// Frames per simulated second: step(kFps / 2) is 30 frames, or half a second.
constexpr int kFps = 60;
} // namespace

class PointerTutorialTest : public SceneFixture {
  protected:
    // Sets mode, delay and end points before the pointer joins the scene, and leaves Start() to
    // the test. Gives null when the pointer can't be created.
    PointerTutorial* make(int mode, float delay, stage::Vec2 start = {}, stage::Vec2 end = {}) {
        PointerTutorial* p = PointerTutorial::create();
        if (!p) return nullptr;
        p->mode = mode;
        p->startDelay = delay;
        p->MovePoint(start, end);
        scene_->addChild(p);
        return p;
    }
    // Flattens the recorded calls into strings such as "arrow loop" or "pointStop once", so one
    // comparison covers the order, the name and the loop flag.
    std::vector<std::string> animations() const {
        std::vector<std::string> names;
        for (const TrackCall& c : trackCalls_) names.push_back(c.animation + (c.loop ? " loop" : " once"));
        return names;
    }
};

TEST_F(PointerTutorialTest, CreateLoadsThePointerSkeletonAndStartsIdle) {
    PointerTutorial* p = PointerTutorial::create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(loadedSkeletons_,
              std::vector<std::string>{"res/UI/tutorial_arrow.json res/UI/tutorial_arrow.atlas 1.000000"});
    EXPECT_EQ(p->skeleton->getParent(), p);
    EXPECT_FLOAT_EQ(p->startDelay, 3.0f);
    EXPECT_EQ(p->mode, 0);
    EXPECT_FALSE(p->running);

    // With empty loader functions installed no skeleton can be made, and create() must give null
    // rather than a pointer without a figure.
    SkeletonLoader::install({}, {});
    EXPECT_EQ(PointerTutorial::create(), nullptr);
}

// The delay is 60 frames. The second Start() comes at frame 30 and the check at frame 62: the
// first delay has just run out, while a restarted one would have had only 32 frames. The two
// further seconds prove that the ignored call leaves no second routine waiting.
TEST_F(PointerTutorialTest, StartTwiceKeepsTheFirstDelay) {
    PointerTutorial* p = make(2, 1.0f, {40, 50});
    p->Start();
    EXPECT_FALSE(p->isVisible());
    step(kFps / 2);
    p->Start();
    step(kFps / 2 + 2);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(animations(), std::vector<std::string>{"arrow loop"});
    step(kFps * 2);
    EXPECT_EQ(trackCalls_.size(), 1u);
}

TEST_F(PointerTutorialTest, TapAndArrowLoopAtTheStartPointOnTheNextFrame) {
    const struct {
        int mode;
        const char* animation;
    } cases[] = {{0, "button loop"}, {2, "arrow loop"}};
    for (const auto& c : cases) {
        // The pointer of the previous case is still in the scene, so the record is emptied to
        // leave just the calls of this case.
        trackCalls_.clear();
        PointerTutorial* p = make(c.mode, 0, {120, -30});
        p->Start();
        step(1);
        EXPECT_TRUE(p->isVisible()) << c.mode;
        EXPECT_EQ(p->skeleton->getPosition(), stage::Vec2(120, -30)) << c.mode;
        EXPECT_EQ(animations(), std::vector<std::string>{c.animation}) << c.mode;
        EXPECT_EQ(trackCalls_.at(0).track, 0);
    }
}

// The tilt follows the horizontal direction of the drag: an end point to the left gives -15
// degrees, one to the right 15. The steps add up to frames 1, 187, 217 and 247, which are about 0,
// 3.1, 3.6 and 4.1 seconds into a four-second cycle.
TEST_F(PointerTutorialTest, DragTiltsTowardsTheEndAndRestartsEveryFourSeconds) {
    const struct {
        stage::Vec2 start, end;
        float tilt;
    } cases[] = {{{100, 0}, {0, 0}, -15.0f}, {{0, 0}, {100, 0}, 15.0f}};
    for (const auto& c : cases) {
        PointerTutorial* p = make(1, 0, c.start, c.end);
        p->Start();
        step(1); // routine starts
        // At 3.1 seconds the glide is over but the figure isn't hidden yet, so its final pose can
        // be read.
        step(3 * kFps + 6);
        stage::Node* s = p->skeleton;
        EXPECT_NEAR(s->getRotation(), c.tilt, 1e-3);
        EXPECT_NEAR(s->getScale(), 1.5f, 1e-3);
        EXPECT_NEAR(s->getPosition().x, c.end.x, 1e-3);
        EXPECT_TRUE(p->isVisible());
        step(kFps / 2); // 3.6 s: hidden for the last half second
        EXPECT_FALSE(p->isVisible());
        step(kFps / 2); // 4.1 s: again from the start, scale 1 and no tilt
        EXPECT_TRUE(p->isVisible());
        EXPECT_NEAR(s->getScale(), 1.0f, 0.02f);
        EXPECT_NEAR(s->getRotation(), 0.0f, 0.1f);
        EXPECT_NEAR(s->getPosition().x, c.start.x, 1.0f);
        EXPECT_TRUE(trackCalls_.empty()); // the glide leaves the track alone
        // Ends this drag before the next case adds its own pointer.
        p->Pause();
    }
}

TEST_F(PointerTutorialTest, PauseDuringDragEndsTheCycle) {
    PointerTutorial* p = make(1, 0, {100, 0}, {0, 0});
    p->Start();
    step(kFps);
    p->Pause();
    EXPECT_FALSE(p->running);
    EXPECT_FALSE(p->isVisible());
    // Ten seconds span two of the four-second restarts, so a cycle that survived the pause would
    // show itself.
    step(10 * kFps);
    EXPECT_FALSE(p->isVisible());
    // No new cycle reset the skeleton: the old glide just ran out under the hidden node.
    EXPECT_NEAR(p->skeleton->getRotation(), -15.0f, 1e-3);
}

// Mode 3 doesn't repeat. The checks fall at frames 1, 229 and 433: the start of the animation, the
// hold at the end point, and the return. The last five seconds confirm that nothing plays or moves
// again.
TEST_F(PointerTutorialTest, PointAndReturnPlaysOnceAndEndsInvisibleAtTheStart) {
    PointerTutorial* p = make(3, 0, {10, 20}, {300, 400});
    p->Start();
    step(1);
    EXPECT_EQ(animations(), std::vector<std::string>{"pointStop once"});
    EXPECT_FLOAT_EQ(p->skeleton->getScale(), 1.25f);
    step(4 * kFps - 12); // ~3.8 s: holding at the end point
    EXPECT_EQ(p->skeleton->getPosition(), stage::Vec2(300, 400));
    EXPECT_EQ(p->skeleton->getOpacity(), 255);
    step(3 * kFps + 24); // ~7.2 s
    EXPECT_EQ(p->skeleton->getPosition(), stage::Vec2(10, 20));
    // The routine ends by fading the skeleton, so the test reads the opacity of the figure here
    // and not the visibility of the pointer.
    EXPECT_EQ(p->skeleton->getOpacity(), 0);
    step(5 * kFps);
    EXPECT_EQ(trackCalls_.size(), 1u);
    EXPECT_EQ(p->skeleton->getPosition(), stage::Vec2(10, 20));
}

TEST_F(PointerTutorialTest, EventsStartAndPauseEveryPointer) {
    PointerTutorial* a = make(2, 0);
    PointerTutorial* b = make(0, 0);
    stage::EventDispatcher* events = stage::Director::getInstance()->getEventDispatcher();
    events->dispatchCustomEvent(PointerTutorial::EVENT_START_POINTER);
    step(1);
    EXPECT_TRUE(a->running && b->running);
    EXPECT_TRUE(a->isVisible() && b->isVisible());
    // The pause must act inside the dispatch itself: the checks follow without a step.
    events->dispatchCustomEvent(PointerTutorial::EVENT_PAUSE_POINTER);
    EXPECT_FALSE(a->running || b->running);
    EXPECT_FALSE(a->isVisible() || b->isVisible());

    // A removed pointer no longer hears the events.
    a->removeFromParent();
    // Only b is looked at from here on, as a has left the tree.
    events->dispatchCustomEvent(PointerTutorial::EVENT_START_POINTER);
    EXPECT_TRUE(b->running);
}

// Mode 7 matches no routine. The delay still ends by showing the pointer, but no animation is
// asked for.
TEST_F(PointerTutorialTest, UnknownModeShowsButPlaysNothing) {
    PointerTutorial* p = make(7, 0, {5, 5});
    p->Start();
    step(2);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(trackCalls_.empty());
}

// The real skeleton backend with a minimal pointer skeleton written into the content folder.
class PointerTutorialSkeletonTest : public GameFixture {
  protected:
    // The stage and a running scene come first, so that pointers added by the tests are stepped;
    // then the loader is switched to the engine.
    void SetUp() override {
        GameFixture::SetUp();
        stage_ = std::make_unique<support::HeadlessStage>();
        scene_ = stage::Scene::create();
        stage_->run(scene_);
        SkeletonLoader::useEngine();
    }
    void TearDown() override {
        // The cache is a singleton and outlives the stage. It is emptied so that a later test
        // using the same path, such as the one for the missing file, doesn't meet this test's
        // skeleton.
        stage::SkeletonDataCache::getInstance()->removeAll();
        stage_.reset();
        GameFixture::TearDown();
    }
    // Writes the least that loads: one root bone and the three animation names with no keys. The
    // atlas names a page but no regions, which is enough because the skeleton has no attachments.
    void writePointerSkeleton() {
        writeContent("res/UI/tutorial_arrow.json", R"({"skeleton":{"spine":"4.2.0"},"bones":[{"name":"root"}],)"
                                                   R"("animations":{"button":{},"arrow":{},"pointStop":{}}})");
        writeContent("res/UI/tutorial_arrow.atlas", "tutorial_arrow.png\nsize: 4,4\n");
    }
    std::unique_ptr<support::HeadlessStage> stage_;
    stage::Scene* scene_ = nullptr;
};

TEST_F(PointerTutorialSkeletonTest, RoutinesSetTrackZeroOfThePointerSkeleton) {
    writePointerSkeleton();
    const struct {
        int mode;
        const char* animation;
        bool loop;
    } cases[] = {{0, "button", true}, {2, "arrow", true}, {3, "pointStop", false}};
    for (const auto& c : cases) {
        PointerTutorial* p = PointerTutorial::create();
        ASSERT_NE(p, nullptr);
        p->mode = c.mode;
        p->startDelay = 0;
        scene_->addChild(p);
        p->Start();
        stage_->step(1);
        // The pointer holds its figure as a more general type, and the cast also proves that the
        // engine's own skeleton was created.
        auto* skeleton = dynamic_cast<stage::SkeletonAnimation*>(p->skeleton);
        ASSERT_NE(skeleton, nullptr);
        spine::TrackEntry* entry = skeleton->getCurrent(0);
        ASSERT_NE(entry, nullptr) << c.mode;
        EXPECT_EQ(entry->animation().name(), c.animation);
        EXPECT_EQ(entry->loop(), c.loop);
    }
}

// Nothing is written to the content folder here, so loading fails, and the log must name the file
// that was wanted.
TEST_F(PointerTutorialSkeletonTest, MissingPointerSkeletonFailsCreate) {
    EXPECT_EQ(PointerTutorial::create(), nullptr);
    EXPECT_TRUE(log_->hasError("res/UI/tutorial_arrow.json"));
}

TEST_F(PointerTutorialTest, DragRestartedMidGlideEndsWhereAFreshOneDoes) {
    PointerTutorial* p = make(1, 0, {100, 0}, {0, 0});
    p->Start();
    // After 61 frames the first glide is still under way, so the restart has to replace it and
    // begin from an untilted figure.
    step(kFps + 1);
    p->Pause();
    p->Start();
    step(1);
    // The end pose alone wouldn't reveal two glides working against each other, so the rotation is
    // kept for each of the 186 frames. It runs down towards -15, and no sample may rise above the
    // one before by more than rounding.
    std::vector<float> rotations;
    for (int i = 0; i < 3 * kFps + 6; ++i) {
        step(1);
        rotations.push_back(p->skeleton->getRotation());
    }
    EXPECT_NEAR(p->skeleton->getRotation(), -15.0f, 1e-3);
    EXPECT_NEAR(p->skeleton->getScale(), 1.5f, 1e-3);
    EXPECT_NEAR(p->skeleton->getPositionX(), 0.0f, 1e-3);
    // The tilt only ever grows: no second, older glide pulls it back and forth.
    for (std::size_t i = 1; i < rotations.size(); ++i) EXPECT_LE(rotations[i], rotations[i - 1] + 1e-4f) << i;
}

TEST_F(PointerTutorialSkeletonTest, GeneratedPointerSkeletonHoldsTheThreeRoutines) {
    // Points the loader at the generated pack instead of the small files of this fixture; without
    // a pack the test is skipped, not failed.
    stage::FileUtils::getInstance()->setResourceRoot(LUMARO_CONTENT_DIR);
    if (!stage::FileUtils::getInstance()->isFileExist("res/UI/tutorial_arrow.json")) GTEST_SKIP() << "no content pack";
    PointerTutorial* p = PointerTutorial::create();
    ASSERT_NE(p, nullptr);
    auto* skeleton = dynamic_cast<stage::SkeletonAnimation*>(p->skeleton);
    ASSERT_NE(skeleton, nullptr);
    for (const char* name : {"button", "arrow", "pointStop"})
        EXPECT_NE(skeleton->setAnimation(0, name, true), nullptr) << name;
    EXPECT_TRUE(log_->errors().empty());
}

// The drag routine over two cycles and the point-and-return routine to its end, every half second.
TEST_F(PointerTutorialTest, RoutinesMatchTheirRecordedMotion) {
    // Both pointers run side by side on the same clock. The names label their nodes in the dump
    // and are part of the recorded text.
    PointerTutorial* drag = make(1, 0.5f, {300, 100}, {100, 200});
    drag->setName("drag");
    drag->skeleton->setName("figure");
    PointerTutorial* point = make(3, 0.5f, {0, 0}, {200, -100});
    point->setName("point");
    point->skeleton->setName("figure");
    drag->Start();
    point->Start();
    std::string dump;
    // Takes 19 samples, from t=0 to t=9. Each is dumped before the step, so the first shows the
    // state right after Start(). With the delay of 0.5 seconds, two drag cycles of four seconds
    // end at 8.5.
    for (int half = 0; half <= 18; ++half) {
        dump += "t=" + support::fixed3(half * 0.5f) + "\n" + support::dumpTree(drag) + support::dumpTree(point);
        step(kFps / 2);
    }
    support::expectMatchesGolden(dump, LUMARO_SOURCE_DIR "/tests/game/scene/golden/pointer_routines.txt");
}
