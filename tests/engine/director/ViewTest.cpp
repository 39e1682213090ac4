/*
 * Checks how a view fits a design size into a frame: each policy is run on a table of frame and
 * design sizes, and screen pixels are converted to world points and back. Sizes that are not
 * positive are refused with an error and leave the view unchanged.
 */
#include "support/LogCapture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/director/View.h"

#include <gtest/gtest.h>

namespace {

using stage::ResolutionPolicy;
using stage::Size;
using stage::Vec2;

TEST(View, ResolutionPolicies) {
    struct Case {
        ResolutionPolicy policy;
        Size frame, design;
        float scaleX, scaleY;
        Size visible;
        Vec2 origin;
    };
    // NoBorder takes the larger of the two ratios: 2000/1000 = 2 and 1000/1000 = 1 give 2, so 1000
    // × 500 points are visible and the origin moves up by (1000 - 500) / 2 = 250. ShowAll takes
    // the smaller, 1, and shows the whole design; ExactFit scales each axis by its own ratio.
    const Case cases[] = {
        {ResolutionPolicy::NoBorder, {1920, 1080}, {1920, 1080}, 1, 1, {1920, 1080}, {0, 0}},
        {ResolutionPolicy::NoBorder, {2000, 1000}, {1000, 1000}, 2, 2, {1000, 500}, {0, 250}},
        {ResolutionPolicy::ShowAll, {2000, 1000}, {1000, 1000}, 1, 1, {1000, 1000}, {0, 0}},
        {ResolutionPolicy::ExactFit, {2000, 1000}, {1000, 1000}, 2, 1, {1000, 1000}, {0, 0}},
    };
    stage::AutoreleasePool pool;
    for (const Case& c : cases) {
        stage::View* v = stage::View::create("t", c.frame);
        v->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
        EXPECT_FLOAT_EQ(v->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(v->getScaleY(), c.scaleY);
        EXPECT_EQ(v->getVisibleSize(), c.visible);
        EXPECT_EQ(v->getVisibleOrigin(), c.origin);
        // Screen pixels (y down) and world points map onto each other both ways.
        for (Vec2 p : {Vec2{0, 0}, Vec2{123, 456}, Vec2{c.frame.width, c.frame.height}}) {
            Vec2 back = v->pointToScreen(v->screenToPoint(p.x, p.y));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
    }
    stage::View* v = stage::View::create("t", {2000, 1000});
    v->setDesignResolutionSize(1000, 1000, ResolutionPolicy::NoBorder);
    EXPECT_EQ(v->screenToPoint(0, 1000), Vec2(0, 250)) << "bottom-left pixel = bottom of the visible band";
}

TEST(View, BadSizesAreRefused) {
    stage::AutoreleasePool pool;
    support::LogCapture log;
    EXPECT_EQ(stage::View::create("t", {0, 100}), nullptr);
    stage::View* v = stage::View::create("t", {800, 600});
    v->setDesignResolutionSize(-1, 600, ResolutionPolicy::NoBorder);
    v->setFrameSize({800, 0});
    // The design size starts out equal to the frame size, so the refused call leaves 800 × 600.
    EXPECT_EQ(v->getDesignResolutionSize(), Size(800, 600));
    EXPECT_EQ(v->getFrameSize(), Size(800, 600));
    EXPECT_EQ(log.errors().size(), 3u);
}

} // namespace
