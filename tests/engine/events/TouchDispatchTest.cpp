/*
 * Checks the way a touch travels through one-by-one listeners: they are offered the begin in
 * order, and those that return true claim the touch and get its later events while they stay on
 * the tree. A claimer that swallows hides the touch from listeners behind it. The fixture's pads
 * log their calls under their node's name, so a test compares one journal with the expected order,
 * and the onBegan and onEnded hooks let it change the tree or the listeners in the middle of a
 * dispatch.
 */
#include "support/StageTest.h"

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using stage::Vec2;
using Journal = std::vector<std::string>;

class TouchDispatch : public support::StageTest {
  protected:
    void SetUp() override {
        scene = stage::Scene::create();
        stage.run(scene);
    }

    /// A 100 × 100 node at `pos` (bottom-left) under `parent` whose listener claims touches inside it.
    stage::EventListenerTouchOneByOne* pad(stage::Node* parent, const std::string& name, Vec2 pos, int z = 0,
                                           bool swallow = true) {
        auto* node = stage::Node::create();
        node->setName(name);
        node->setContentSize({100, 100});
        node->setPosition(pos);
        parent->addChild(node, z);
        // Plain pointers that retain nothing: an entry is usable only while something else, such
        // as the parent, holds the node. A reused name replaces the earlier entry.
        nodes[name] = node;
        auto* l = stage::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Returning inside claims the touch. The hook runs before that return, so it can change
        // the tree or the listeners before this claim is made and before the pads behind are
        // asked.
        l->onTouchBegan = [this, node, name](stage::Touch* t) {
            Vec2 p = node->convertTouchToNodeSpace(t);
            bool inside = stage::Rect(Vec2{}, node->getContentSize()).containsPoint(p);
            journal.push_back(name + (inside ? " began" : " passed"));
            if (onBegan) onBegan(name);
            return inside;
        };
        l->onTouchMoved = [this, name](stage::Touch*) { journal.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](stage::Touch*) {
            journal.push_back(name + " ended");
            if (onEnded) onEnded(name);
        };
        l->onTouchCancelled = [this, name](stage::Touch*) { journal.push_back(name + " cancelled"); };
        stage.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }

    stage::Scene* scene = nullptr;
    std::map<std::string, stage::Node*> nodes;
    Journal journal;
    std::function<void(const std::string&)> onBegan, onEnded;
};

TEST_F(TouchDispatch, FrontMostNodeHearsFirst) {
    // Drawn order: back (z -1 child of mid), mid, front-child (child of mid), top (z 5).
    pad(scene, "mid", {0, 0}, 0, false);
    pad(nodes["mid"], "back", {0, 0}, -1, false);
    pad(nodes["mid"], "child", {0, 0}, 0, false);
    pad(scene, "top", {0, 0}, 5, false);
    pad(scene, "sibling", {0, 0}, 0, false); // same z as mid, added later: drawn after it
    // Siblings with equal z are drawn in the order added, a child with negative z before its
    // parent and other children after it; touches go through that order backwards. Nobody
    // swallows, so all five claim and the ends follow in the same order.
    touch.tap({50, 50});
    EXPECT_EQ(journal, (Journal{"top began", "sibling began", "child began", "mid began", "back began", "top ended",
                                "sibling ended", "child ended", "mid ended", "back ended"}));

    journal.clear();
    nodes["back"]->setLocalZOrder(3); // now drawn after child
    touch.tap({50, 50});
    EXPECT_EQ(journal[0], "top began");
    // Index 0 is top and 1 is sibling, so 2 is the first of mid's family: back now has z 3 against
    // child's 0.
    EXPECT_EQ(journal[2], "back began");
}

TEST_F(TouchDispatch, SwallowingClaimerHidesTheTouchFromThoseBehind) {
    pad(scene, "back", {0, 0});
    // Covers 50 to 150 on both axes while back covers 0 to 100, so (75, 75) lies in both and (25,
    // 25) only in back.
    pad(scene, "front", {50, 50});
    touch.tap({75, 75}); // inside both
    EXPECT_EQ(journal, (Journal{"front began", "front ended"}));

    journal.clear();
    touch.tap({25, 25}); // only inside back: front passes, back claims
    EXPECT_EQ(journal, (Journal{"front passed", "back began", "back ended"}));

    journal.clear();
    pad(scene, "glass", {0, 0}, 9, false); // claims without swallowing
    touch.tap({75, 75});
    // glass lets the touch through, front claims and swallows it, and back is not asked.
    EXPECT_EQ(journal, (Journal{"glass began", "front began", "glass ended", "front ended"}));
}

TEST_F(TouchDispatch, OnlyClaimersHearMovedEndedAndCancelled) {
    pad(scene, "a", {0, 0}, 0, false);
    pad(scene, "b", {500, 0}, 0, false);
    touch.down({50, 50}, 1);
    touch.down({550, 50}, 2);
    touch.move({60, 60}, 1);
    touch.up({60, 60}, 1);
    touch.cancel({550, 50}, 2);
    // b was added last, so it is asked first for both fingers. Finger 1 at x = 50 misses b, which
    // covers 500 to 600, and is claimed by a. Finger 2 at x = 550 is claimed by b, and since b
    // does not swallow, a is asked too and passes. From then on each finger's events go to its own
    // claimer.
    EXPECT_EQ(journal, (Journal{"b passed", "a began", "b began", "a passed", "a moved", "a ended", "b cancelled"}));
    journal.clear();
    touch.move({60, 60}, 1);
    touch.up({60, 60}, 1);
    EXPECT_TRUE(journal.empty()) << "events of a finger that is up go nowhere";
}

TEST_F(TouchDispatch, FixedPrioritiesAroundTheSceneGraph) {
    pad(scene, "node", {0, 0}, 0, false);
    auto fixed = [&](int priority) {
        auto* l = stage::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, priority](stage::Touch*) {
            journal.push_back(std::to_string(priority));
            return false;
        };
        stage.director().getEventDispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    fixed(7);
    fixed(-2);
    fixed(3);
    fixed(-9);
    touch.down({50, 50});
    // Negative priorities come before the scene graph and positive ones after it, each group in
    // ascending order, whatever the order in which they were added.
    EXPECT_EQ(journal, (Journal{"-9", "-2", "node began", "3", "7"}));
}

TEST_F(TouchDispatch, NodeRemovedDuringDispatchHearsNothingMore) {
    pad(scene, "back", {0, 0}, 0, false);
    pad(scene, "front", {0, 0}, 1, false);
    pad(scene, "parked", {0, 0}, 2, false);
    onBegan = [this](const std::string& who) {
        if (who != "front") return;
        nodes["back"]->removeFromParent();                  // cleanup: its listener goes
        nodes["parked"]->removeFromParentAndCleanup(false); // no cleanup: paused off the tree
    };
    // parked, with the highest z, claims before front's hook takes it off the tree; back is
    // removed before its turn and hears nothing.
    touch.down({50, 50});
    EXPECT_EQ(journal, (Journal{"parked began", "front began"}));
    journal.clear();
    touch.up({50, 50});
    EXPECT_EQ(journal, (Journal{"front ended"})) << "a claimer that left the tree gets no end";

    journal.clear();
    onBegan = nullptr;
    scene->addChild(nodes["parked"], 2);
    touch.tap({150, 150}); // outside every pad: a stale claim would show as an end
    EXPECT_EQ(journal, (Journal{"parked passed", "front passed"}));
    journal.clear();
    touch.tap({50, 50});
    EXPECT_EQ(journal, (Journal{"parked began", "front began", "parked ended", "front ended"}))
        << "back on the tree it hears again, and holds no stale claim";
}

TEST_F(TouchDispatch, ListenerEndsWithItsNode) {
    auto* dispatcher = stage.director().getEventDispatcher();
    const std::size_t before = dispatcher->getListenerCount();
    stage::RefPtr<stage::EventListenerTouchOneByOne> l = pad(scene, "gone", {0, 0});
    EXPECT_EQ(dispatcher->getListenerCount(), before + 1);
    nodes["gone"]->removeFromParent();
    stage.step(); // the node is destroyed with the frame's pool
    EXPECT_EQ(dispatcher->getListenerCount(), before);
    EXPECT_FALSE(l->isRegistered());
    EXPECT_EQ(l->getAssociatedNode(), nullptr);
    touch.tap({50, 50});
    EXPECT_TRUE(journal.empty());

    // A node destroyed without ever being cleaned up takes its listener along too.
    {
        stage::RefPtr<stage::Node> loose(stage::Node::create());
        auto* l2 = stage::EventListenerTouchOneByOne::create();
        dispatcher->addEventListenerWithSceneGraphPriority(l2, loose.get());
        // Drains the pool's references, so loose is the last holder and the node is destroyed at
        // the end of the block.
        stage.step();
    }
    EXPECT_EQ(dispatcher->getListenerCount(), before);
}

TEST_F(TouchDispatch, ListenersAddedOrRemovedInAHandler) {
    pad(scene, "a", {0, 0}, 1, false);
    stage::EventListenerTouchOneByOne* b = pad(scene, "b", {0, 0}, 0, false);
    onBegan = [&](const std::string& who) {
        if (who != "a") return;
        stage.director().getEventDispatcher()->removeEventListener(b);
        // late is placed in front of a but misses the touch already being dispatched. The check
        // keeps the second tap from adding another one.
        if (!nodes.count("late")) pad(scene, "late", {0, 0}, 2, false);
    };
    touch.tap({50, 50});
    EXPECT_EQ(journal, (Journal{"a began", "a ended"})) << "removed: silent; added: waits for the next touch";
    journal.clear();
    touch.tap({50, 50});
    EXPECT_EQ(journal, (Journal{"late began", "a began", "late ended", "a ended"}));
}

TEST_F(TouchDispatch, TouchesArriveInPointsWithYUp) {
    stage::Vec2 seen, start;
    auto* l = stage::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](stage::Touch* t) {
        start = t->getLocation();
        return true;
    };
    l->onTouchMoved = [&](stage::Touch* t) { seen = t->getDelta(); };
    stage.director().getEventDispatcher()->addEventListenerWithFixedPriority(l, -1);
    intptr_t id = 42;
    float x = 100, y = 1000; // frame pixels, y down
    stage.view().handleTouchesBegin(1, &id, &x, &y);
    // The view is 1080 high and y is flipped: 1080 - 1000 = 80. Moving to 990 goes up the screen,
    // which gives a delta of +10 in y.
    EXPECT_EQ(start, Vec2(100, 80));
    y = 990;
    stage.view().handleTouchesMove(1, &id, &x, &y);
    EXPECT_EQ(seen, Vec2(0, 10));
    EXPECT_EQ(stage.view().getActiveTouchCount(), 1u);
    stage.view().handleTouchesBegin(1, nullptr, nullptr, nullptr); // a broken device call does nothing
    EXPECT_EQ(stage.view().getActiveTouchCount(), 1u);
    stage.view().cancelAllTouches();
    EXPECT_EQ(stage.view().getActiveTouchCount(), 0u);
}

} // namespace
