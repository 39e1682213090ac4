/*
 * Checks which nodes reach the renderer, in what order and at what clip depth. Tests build a small
 * tree from one shared 1 × 1 texture, change it between frames, and compare the names drawn with
 * an expected string. The helper that returns those names also steps the stage, so each comparison
 * is made on a new frame.
 */
#include "support/StageTest.h"

#include "engine/render/Texture.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <map>
#include <string>
#include <vector>

namespace {

using stage::Sprite;

class DrawOrder : public support::StageTest {
  protected:
    void SetUp() override {
        const uint8_t white[4] = {255, 255, 255, 255};
        texture = stage.renderer().createTextureFromPixels(1, 1, white, false, "white");
        scene = stage::Scene::create();
        stage.run(scene);
    }
    Sprite* sprite(stage::Node* parent, const std::string& name, int z = 0) {
        Sprite* s = Sprite::createWithTexture(texture.get());
        s->setName(name);
        s->setPosition(10, 10);
        parent->addChild(s, z);
        return s;
    }
    // Names of the nodes drawn in the last frame, in order.
    std::string drawn() {
        // Stepping comes first so the list shows the tree as it is now, with changes made since
        // the previous call.
        stage.step();
        std::string out;
        for (const auto& d : stage.renderer().draws()) {
            if (!out.empty()) out += ' ';
            out += d.node ? d.node->getName() : "?";
        }
        return out;
    }
    stage::RefPtr<stage::Texture> texture;
    stage::Scene* scene = nullptr;
};

TEST_F(DrawOrder, NegativeChildrenThenSelfThenTheRestByZAndArrival) {
    Sprite* parent = sprite(scene, "P");
    sprite(parent, "b", 0);
    Sprite* c = sprite(parent, "c", 0);
    sprite(parent, "a", -1);
    sprite(parent, "d", 2);
    sprite(parent, "e", 0); // equal z: later arrivals draw later
    EXPECT_EQ(drawn(), "a P b c e d");

    // With -5 the child sorts ahead of "a" at -1, and both stay below zero, so both come before
    // the parent itself.
    c->setLocalZOrder(-5);
    EXPECT_EQ(drawn(), "c a P b e d");
    c->setLocalZOrder(0); // back among its equals, now as the latest arrival
    EXPECT_EQ(drawn(), "a P b e c d");
}

TEST_F(DrawOrder, HiddenSubtreesAndTransparentNodesAreSkipped) {
    Sprite* parent = sprite(scene, "P");
    sprite(parent, "kid");
    Sprite* other = sprite(scene, "Q");
    parent->setVisible(false);
    EXPECT_EQ(drawn(), "Q");
    parent->setVisible(true);
    other->setOpacity(0);
    EXPECT_EQ(drawn(), "P kid");
}

TEST_F(DrawOrder, ClippingWrapsOnlyTheClippedChildren) {
    sprite(scene, "before", -1);
    auto* clip = stage::ClippingRectangleNode::create(stage::Rect(0, 0, 50, 50));
    scene->addChild(clip);
    sprite(clip, "inside");
    sprite(scene, "after", 1);
    EXPECT_EQ(drawn(), "before inside after");
    std::map<std::string, int> depth;
    // Reads the frame that drawn() has just produced. Names are the map keys, so they have to be
    // unique within this scene.
    for (const auto& d : stage.renderer().draws()) depth[d.node->getName()] = d.clipDepth;
    EXPECT_EQ(depth["before"], 0);
    EXPECT_EQ(depth["inside"], 1);
    EXPECT_EQ(depth["after"], 0);
    // Depth returns to 0 for "after", and the error count confirms that pushes and pops were
    // balanced.
    EXPECT_EQ(stage.renderer().getClipErrors(), 0);
}

} // namespace
