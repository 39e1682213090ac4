// The clipping rectangle is in the clipping node's own space: a moved and scaled parent moves and
// scales the clip with it.
#include "backend/sdl/SdlRenderer.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

using namespace stage;

// Draws one scene twice into an offscreen target, with clipping on and then off, and judges both
// by the pixels read back.
TEST(ClippingDraw, ClipFollowsTheNodeTransformAndCanBeSwitchedOff) {
    auto r = SdlRenderer::createOffscreen(64, 64);
    ASSERT_TRUE(r);
    const uint8_t white[4] = {255, 255, 255, 255};
    auto tex = r->createTextureFromPixels(1, 1, white, false, "white");

    Node* parent = Node::create();
    parent->setPosition(8, 4);
    parent->setScale(2);
    // The parent maps x to 8 + 2x and y to 4 + 2y, so 2 and 12 become 12 and 32, and 2 and 8
    // become 8 and 20.
    auto* clip = ClippingRectangleNode::create(Rect(2, 2, 10, 6)); // world x 12..32, y 8..20
    parent->addChild(clip);
    Sprite* fill = Sprite::createWithTexture(tex.get());
    fill->setAnchorPoint({0, 0});
    fill->setScale(40); // covers the whole frame
    // One pixel grows to 80 and starts at (-8, -12), so it reaches past 64 on both axes.
    fill->setPosition(-8, -8);
    clip->addChild(fill);

    auto frame = [&] {
        r->beginFrame({64, 64}, {64, 64}, Color4F(0, 0, 0, 1));
        parent->visit(*r, AffineTransform::identity());
        r->endFrame();
        return r->readPixels();
    };
    // Image rows run downward while world y runs up, so world y 9 reads row 54.
    auto lit = [](const Image& img, int x, int y) { return img.at(x, 63 - y)[0] > 128; };

    Image img = frame();
    EXPECT_TRUE(lit(img, 13, 9));
    EXPECT_TRUE(lit(img, 31, 19));
    EXPECT_FALSE(lit(img, 10, 14)) << "left of the clip";
    EXPECT_FALSE(lit(img, 34, 14)) << "right of the clip";
    EXPECT_FALSE(lit(img, 20, 22)) << "above the clip";
    EXPECT_FALSE(lit(img, 20, 6)) << "below the clip";

    // The same fill must now show at points outside the old clip.
    clip->setClippingEnabled(false);
    img = frame();
    EXPECT_TRUE(lit(img, 2, 2));
    EXPECT_TRUE(lit(img, 60, 60));
}

} // namespace
