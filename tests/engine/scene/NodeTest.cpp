/*
 * Checks the node tree: cascading opacity and colour, child order, coordinate conversion, enter
 * and exit calls, and what happens to timers, actions and listeners on removal. Tests attach nodes
 * to a scene that is already running, so added children become active at once. Results are read
 * directly from the nodes or counted by callbacks while the stage steps.
 */
#include "support/LogCapture.h"
#include "support/StageTest.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Actions.h"

#include <string>
#include <vector>

namespace {

using stage::Vec2;

class Nodes : public support::StageTest {
  protected:
    void SetUp() override {
        scene = stage::Scene::create();
        stage.run(scene);
    }
    stage::Node* child(stage::Node* parent, int z = 0, const std::string& name = "") {
        auto* n = stage::Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    stage::Scene* scene = nullptr;
};

TEST_F(Nodes, OpacityAndColourCascade) {
    auto* parent = child(scene);
    auto* kid = child(parent);
    auto* grandkid = child(kid);
    parent->setOpacity(128);
    kid->setOpacity(128);
    // 128 × 128 / 255 is about 64; the grandchild multiplies that by its own 255 and stays at 64.
    EXPECT_EQ(kid->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandkid->getDisplayedOpacity(), 64) << "a full-opacity grandchild shows its parent's";
    EXPECT_EQ(grandkid->getOpacity(), 255) << "own opacity stays its own";

    auto* late = child(kid); // added to an already faded parent
    EXPECT_EQ(late->getDisplayedOpacity(), 64);

    parent->setOpacity(255);
    EXPECT_EQ(grandkid->getDisplayedOpacity(), 128) << "changes reach existing children";

    parent->setColor({255, 0, 128});
    kid->setColor({128, 255, 255});
    // Each channel multiplies separately: red 255 × 128, green 0 × 255 and blue 128 × 255, each
    // over 255, give 128, 0, 128.
    EXPECT_EQ(grandkid->getDisplayedColor(), (stage::Color3B{128, 0, 128}));

    // The switch belongs to the node whose children are affected: kid stops passing opacity down,
    // so the grandchild shows its own 255.
    kid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(grandkid->getDisplayedOpacity(), 255);

    // Layers and scenes keep their opacity to themselves unless told otherwise.
    auto* layer = stage::Layer::create();
    scene->addChild(layer);
    auto* onLayer = child(layer);
    layer->setOpacity(0);
    EXPECT_EQ(onLayer->getDisplayedOpacity(), 255);
    layer->setCascadeOpacityEnabled(true);
    EXPECT_EQ(onLayer->getDisplayedOpacity(), 0);
}

TEST_F(Nodes, ZOrderKeepsInsertionOrderAmongEquals) {
    auto* a = child(scene, 0, "a");
    auto* b = child(scene, -1, "b");
    auto* c = child(scene, 0, "c");
    auto* d = child(scene, 2, "d");
    auto* e = child(scene, 0, "e");
    auto names = [&] {
        // Sorted explicitly because no frame is stepped in this test, and the children are read
        // straight from the list.
        scene->sortAllChildren();
        std::string s;
        for (stage::Node* n : scene->getChildren()) s += n->getName();
        return s;
    };
    EXPECT_EQ(names(), "baced");
    // The value does not change, yet the call still moves "a" behind "c" and "e", so setting an
    // equal order is not a no-op.
    a->setLocalZOrder(0); // re-ordering makes it the newest among equals
    EXPECT_EQ(names(), "bcead");
    scene->reorderChild(d, -5);
    EXPECT_EQ(names(), "dbcea");
    (void)b, (void)c, (void)e;
}

TEST_F(Nodes, TransformsAndSpaceConversion) {
    auto* parent = child(scene);
    parent->setPosition(100, 50);
    parent->setScale(2);
    auto* n = child(parent);
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(10, 10);
    n->setRotation(90); // clockwise
    // The node's centre sits at its position; its right edge midpoint turns to below the centre.
    auto near = [](Vec2 a, Vec2 b) { return a.distance(b) < 1e-3f; };
    // The centre lies at (10, 10) in the parent, and the parent's scale and position take it to
    // (100 + 2 × 10, 50 + 2 × 10) = (120, 70).
    EXPECT_TRUE(near(n->convertToWorldSpace({20, 10}), {120, 70}));
    // This point is 20 to the right of the centre. Turned clockwise it is 20 below, at (10, -10)
    // in the parent, which becomes (120, 30) in the world.
    EXPECT_TRUE(near(n->convertToWorldSpace({40, 10}), {120, 30}));
    EXPECT_TRUE(near(n->convertToWorldSpaceAR({0, 0}), {120, 70}));
    EXPECT_TRUE(near(n->convertToNodeSpace({120, 30}), {40, 10}));
    // The AR variants measure from the anchor point, here (20, 10), so (40, 10) becomes (20, 0).
    EXPECT_TRUE(near(n->convertToNodeSpaceAR({120, 30}), {20, 0}));

    // The parent's scale of 2 is not part of this box, but the node's own rotation is, which swaps
    // its width and height.
    stage::Rect box = n->getBoundingBox(); // in the parent's space: 20 wide, 40 high around (10, 10)
    EXPECT_NEAR(box.getMinX(), 0, 1e-4);
    EXPECT_NEAR(box.getMinY(), -10, 1e-4);
    EXPECT_NEAR(box.size.width, 20, 1e-4);
    EXPECT_NEAR(box.size.height, 40, 1e-4);

    n->setScale(-1, 1); // mirrored
    EXPECT_TRUE(near(n->convertToNodeSpace(n->convertToWorldSpace({3, 4})), {3, 4}));

    // A button that starts at scale 0 must not be hit where its unscaled box would be.
    parent->setScale(0);
    const stage::Rect content(Vec2{}, n->getContentSize());
    for (Vec2 world : {Vec2{0, 0}, Vec2{20, 10}, Vec2{100, 50}, Vec2{120, 70}})
        EXPECT_FALSE(content.containsPoint(n->convertToNodeSpace(world))) << world.x << "," << world.y;
}

TEST_F(Nodes, EnterAndExitFollowTheTree) {
    std::vector<std::string> j;
    struct Probe : stage::Node {
        std::vector<std::string>* j;
        std::string tag;
        // Records before calling the base, which passes the event on to the children. That gives
        // the parent first order expected below, for exit as well as enter.
        void onEnter() override {
            j->push_back(tag + "+");
            Node::onEnter();
        }
        void onExit() override {
            j->push_back(tag + "-");
            Node::onExit();
        }
    };
    auto probe = [&](const std::string& t) {
        auto* p = stage::createWithInit<Probe>();
        p->j = &j;
        p->tag = t;
        return p;
    };
    auto* outer = probe("outer");
    outer->addChild(probe("inner"));
    EXPECT_TRUE(j.empty()) << "nothing runs off the tree";
    scene->addChild(outer);
    EXPECT_TRUE(outer->isRunning());
    outer->removeFromParent();
    EXPECT_EQ(j, (std::vector<std::string>{"outer+", "inner+", "outer-", "inner-"}));
    EXPECT_FALSE(outer->isRunning());
}

TEST_F(Nodes, RemovalWithCleanupStopsEverythingBoundToTheNode) {
    auto* n = child(scene);
    int timer = 0, updates = 0;
    n->schedule([&](float) { ++timer; }, 0, "tick");
    n->runAction(stage::RepeatForever::create(stage::RotateBy::create(1, 360)));
    stage::RefPtr<stage::EventListenerTouchOneByOne> l(stage::EventListenerTouchOneByOne::create());
    l->onTouchBegan = [](stage::Touch*) { return true; };
    n->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l.get(), n);
    struct Ticker : stage::Node {
        int* updates;
        void update(float) override { ++*updates; }
    };
    auto* t = stage::createWithInit<Ticker>();
    // Set before the node can be updated, because update writes through this pointer.
    t->updates = &updates;
    n->addChild(t);
    t->scheduleUpdate();
    stage.step();
    ASSERT_EQ(timer, 1);
    ASSERT_EQ(updates, 1);

    // Without cleanup: paused, and back when re-added.
    stage::RefPtr<stage::Node> keep(n);
    // Passing false keeps timers and updates registered but paused: three steps add nothing, and
    // one step after the node is added again raises each count by one.
    n->removeFromParentAndCleanup(false);
    stage.step(3);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(updates, 1);
    scene->addChild(n);
    stage.step();
    EXPECT_EQ(timer, 2);
    EXPECT_EQ(updates, 2);

    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_FALSE(l->isRegistered());
    // Added again on purpose, since a paused timer would resume here. Counts that stay at 2 show
    // it was removed.
    scene->addChild(n);
    stage.step(3);
    EXPECT_EQ(timer, 2) << "cleaned up for good";
    EXPECT_EQ(updates, 2) << "children are cleaned up too";
}

TEST_F(Nodes, ChildrenByTagAndNameAndBadAdds) {
    auto* a = child(scene);
    a->setTag(7);
    auto* b = child(scene, 0, "b");
    EXPECT_EQ(scene->getChildByTag(7), a);
    EXPECT_EQ(scene->getChildByName("b"), b);
    EXPECT_EQ(b->getScene(), scene);
    scene->removeChildByTag(7);
    EXPECT_EQ(scene->getChildByTag(7), nullptr);

    support::LogCapture log;
    scene->addChild(nullptr);
    scene->addChild(b); // already parented
    b->addChild(b);
    // One error for each rejected add: a null child, a child that already has a parent, and a node
    // added to itself. None of them changes the tree, so "b" remains the only child.
    EXPECT_EQ(log.errors().size(), 3u);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(Nodes, DestroyedNodeLeavesNoTimersBehind) {
    int fired = 0;
    {
        stage::RefPtr<stage::Node> n(stage::Node::create());
        scene->addChild(n.get());
        n->schedule([&](float) { ++fired; }, 0.1f, "t");
        n->runAction(
            stage::Sequence::create({stage::DelayTime::create(0.2f), stage::CallFunc::create([&] { ++fired; })}));
        // A detached node that dies without cleanup.
        n->removeFromParentAndCleanup(false);
    }
    stage.step(30);
    EXPECT_EQ(fired, 0);
}

} // namespace
