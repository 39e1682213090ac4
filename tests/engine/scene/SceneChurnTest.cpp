/*
 * Drives a live scene for 600 frames with touches and frame steps while the nodes' own callbacks
 * change it. Each node planted by grow() carries actions, a timer and listeners that call
 * disturb(), which may plant more nodes, detach one, dispatch the custom event those nodes listen
 * to, or swap the scene for a new one from makeScene(). All random choices come from one
 * generator, and shared counters prove that enough churn took place before the final reset is
 * checked.
 */
#include "support/StageTest.h"

#include "engine/director/TransitionFade.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Actions.h"

#include <functional>
#include <random>
#include <vector>

namespace {

// Seeded churn: timers, actions, touch handlers and event handlers that remove nodes, stop actions,
// add listeners, dispatch events and change scenes while the engine is walking its lists. Run under
// ASAN this catches any use of a node, action or listener after it is gone.
class SceneChurn : public support::StageTest {
  protected:
    // The fixed seed repeats the same sequence of draws, so a failure can be replayed as long as
    // callbacks run in the same order.
    std::mt19937 rng{12345};
    // n must be positive, since zero would divide by zero. The result lies in 0 to n - 1, so
    // pick(5) - 2 gives -2 to 2.
    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    // Lists the root first, then its descendants. The result holds plain pointers and is only good
    // until the tree next changes, so callers take a new list each time.
    std::vector<stage::Node*> allNodes(stage::Node* root) {
        std::vector<stage::Node*> all;
        std::function<void(stage::Node*)> walk = [&](stage::Node* n) {
            all.push_back(n);
            for (stage::Node* c : n->getChildren()) walk(c);
        };
        walk(root);
        return all;
    }
    stage::Node* anyNode(stage::Node* root) {
        auto all = allNodes(root);
        return all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    }
    // During a fade the running scene is the transition itself, so this returns the incoming scene
    // that holds the grown nodes. With no running scene it returns null.
    stage::Scene* shownScene() {
        stage::Scene* scene = stage.director().getRunningScene();
        if (auto* fade = dynamic_cast<stage::TransitionFade*>(scene)) scene = fade->getInScene();
        return scene;
    }

    /// One random disturbance somewhere in the running scene.
    void disturb() {
        stage::Scene* scene = shownScene();
        // Handlers disturb in turn; a depth limit keeps event storms finite.
        if (!scene || depth > 2) return;
        ++depth;
        // Lowers the depth on every way out. Entry is allowed at depths 0, 1 and 2, so at most
        // three calls are nested.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth};
        ++disturbances;
        stage::Node* n = anyNode(scene);
        switch (pick(9)) {
        case 0:
        case 1:
            grow(n);
            break;
        case 2:
            // The scene itself can be drawn but has to stay in place. Nothing uses n after the
            // removal, which may have dropped its last reference.
            if (n != scene) n->removeFromParentAndCleanup(pick(2) == 0);
            break;
        case 3:
            n->stopAllActions();
            break;
        case 4:
            stage.director().getEventDispatcher()->dispatchCustomEvent("churn");
            break;
        case 5:
            n->unscheduleAllCallbacks();
            break;
        case 6:
            n->setLocalZOrder(pick(5) - 2);
            break;
        case 7:
            // One case in nine and then one draw in twenty: about one disturbance in 180 replaces
            // the scene, so 1000 disturbances give five or six.
            if (pick(20) == 0) {
                stage.director().replaceScene(makeScene(pick(2) == 0));
                ++replaces;
            }
            break;
        default:
            n->setVisible(pick(2) == 0);
            break;
        }
    }

    void grow(stage::Node* parent) {
        auto* n = stage::Node::create();
        n->setContentSize({200, 200});
        parent->addChild(n, pick(5) - 2);
        // Disturbs after 0 to 0.09 s and again 0.05 s later, unless the first disturbance or
        // another callback has stopped the action by then.
        n->runAction(stage::Sequence::create({stage::DelayTime::create(0.01f * static_cast<float>(pick(10))),
                                              stage::CallFunc::create([this] { disturb(); }),
                                              stage::MoveBy::create(0.05f, {1, 1}),
                                              stage::CallFunc::create([this] { disturb(); })}));
        n->schedule([this](float) { disturb(); }, 0.02f * static_cast<float>(pick(5)), "churn");
        auto* listener = stage::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(pick(2) == 0);
        listener->onTouchBegan = [this](stage::Touch*) {
            ++touches;
            disturb();
            return pick(2) == 0;
        };
        listener->onTouchMoved = [this](stage::Touch*) { disturb(); };
        listener->onTouchEnded = [this](stage::Touch*) { disturb(); };
        n->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, n);
        n->getEventDispatcher()->addCustomEventListener(
            "churn",
            [this](stage::EventCustom&) {
                ++events;
                // Only one event in four disturbs further, because a single dispatch can reach
                // dozens of listening nodes.
                if (pick(4) == 0) disturb();
            },
            n);
    }

    int disturbances = 0, replaces = 0, touches = 0, events = 0, depth = 0;

    stage::Scene* makeScene(bool fade) {
        auto* s = stage::Scene::create();
        for (int i = 0; i < 5; ++i) grow(s);
        return fade ? stage::TransitionFade::create(0.2f, s) : s;
    }
};

TEST_F(SceneChurn, SurvivesChangesFromInsideEveryKindOfCallback) {
    stage.run(makeScene(false));
    for (int frame = 0; frame < 600; ++frame) {
        // Keep the scene busy: churn removes nodes as fast as it adds them.
        if (stage::Scene* s = shownScene(); s && allNodes(s).size() < 60) grow(s);
        // Each touch spans three frames: down and move, move, then move and up.
        if (frame % 3 == 0) touch.down({100, 100});
        touch.move({101, 102});
        if (frame % 3 == 2) touch.up({102, 103});
        stage.step();
    }
    touch.up({0, 0});
    stage.step();
    ASSERT_NE(stage.director().getRunningScene(), nullptr);
    // These minimums keep the test from passing when hardly anything happened.
    EXPECT_GT(disturbances, 1000);
    EXPECT_GT(replaces, 3);
    EXPECT_GT(touches, 100);
    EXPECT_GT(events, 100);
    stage::EventDispatcher* d = stage.director().getEventDispatcher();
    EXPECT_GT(d->getListenerCount(), 0u);
    stage.director().reset();
    EXPECT_EQ(d->getListenerCount(), 0u);
    EXPECT_EQ(stage.director().getActionManager()->getNumberOfRunningActions(), 0u);
}

} // namespace
