/*
 * Checks how a picture is cut into stretched quads by reading the vertices of the sprite's batch.
 * gridOf() reduces a batch to its distinct positions and texture coordinates and its number of
 * quads, and near() compares positions where thirds make rounding likely. The sprites tested
 * directly are never added to the scene; the image view is, since its test also looks at what a
 * frame draws.
 */
#include "UiTest.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/NineSliceSprite.h"

#include "support/LogCapture.h"

#include <cmath>
#include <set>

using stage::NineSliceSprite;

namespace {

using NineSliceSpriteTest = uitest::UiTest;

// The distinct x and y positions, and u and v coordinates, of the batch's vertices.
struct Grid {
    // Sets drop repeats and sort, so corners shared by several quads count once: a full 3 × 3 grid
    // gives 4 values each way.
    std::set<float> xs, ys, us, vs;
    int quads = 0;
};

Grid gridOf(NineSliceSprite* s) {
    Grid g;
    const auto& batch = s->getBatch();
    for (const auto& v : batch.vertices()) {
        g.xs.insert(v.x);
        g.ys.insert(v.y);
        g.us.insert(v.u);
        g.vs.insert(v.v);
    }
    // Each quad is two triangles of three indices, so 54 indices make 9 quads.
    g.quads = static_cast<int>(batch.indices().size() / 6);
    return g;
}

// Equal within float rounding.
bool near(const std::set<float>& a, const std::set<float>& b) {
    // Needed before the loop, which walks both sets but watches for the end of the first alone.
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (std::abs(*i - *j) > 1e-4f) return false;
    return true;
}

} // namespace

TEST_F(NineSliceSpriteTest, CornersKeepTheirSizeWhileTheMiddleStretches) {
    struct Case {
        const char* name;
        // The stretching middle as x, y, width and height in picture pixels. With {2, 6, 10, 4}
        // the left cap is 2 and the right one 16 - 2 - 10 = 4, so at 40 wide the inner lines are
        // at 2 and 36.
        stage::Rect insets;
        stage::Size size;
        std::set<float> xs, ys;
        // Cells without width are left out: caps of 4 and 4 on a width of 6 shrink by 6 / 8 to 3
        // and 3, leaving two columns of three rows.
        int quads;
    };
    const Case cases[] = {
        // 16 × 16 picture, 4-pixel caps: the grid lines move with the size, the caps do not.
        {"stretched", {4, 4, 8, 8}, {100, 50}, {0, 4, 96, 100}, {0, 4, 46, 50}, 9},
        {"uneven caps", {2, 6, 10, 4}, {40, 40}, {0, 2, 36, 40}, {0, 6, 34, 40}, 9},
        // Narrower than both caps: they shrink in proportion and the middle column vanishes.
        {"too narrow", {4, 4, 8, 8}, {6, 50}, {0, 3, 6}, {0, 4, 46, 50}, 6},
        {"no insets: thirds", {}, {48, 48}, {0, 16.0f / 3, 48 - 16.0f / 3, 48}, {0, 16.0f / 3, 48 - 16.0f / 3, 48}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = NineSliceSprite::create("panel.png");
        s->setScale9Enabled(true);
        s->setCapInsets(c.insets);
        s->setContentSize(c.size);
        Grid g = gridOf(s);
        EXPECT_TRUE(near(g.xs, c.xs)) << ::testing::PrintToString(g.xs);
        EXPECT_TRUE(near(g.ys, c.ys)) << ::testing::PrintToString(g.ys);
        EXPECT_EQ(g.quads, c.quads);
    }
    auto* s = NineSliceSprite::create("panel.png");
    s->setScale9Enabled(true);
    s->setCapInsets({4, 4, 8, 8});
    s->setContentSize({100, 50});
    EXPECT_EQ(gridOf(s).us, (std::set<float>{0, 0.25f, 0.75f, 1}));
    EXPECT_EQ(gridOf(s).vs, (std::set<float>{0, 0.25f, 0.75f, 1}));
}

TEST_F(NineSliceSpriteTest, WithoutStretchingThePictureScalesAsAWhole) {
    auto* s = NineSliceSprite::create("panel.png");
    EXPECT_EQ(s->getContentSize(), stage::Size(16, 16));
    // Unlike a button or an image view, the sprite itself takes a size while not stretching, and
    // its one quad fills it.
    s->setContentSize({100, 50});
    Grid g = gridOf(s);
    EXPECT_EQ(g.quads, 1);
    EXPECT_EQ(g.xs, (std::set<float>{0, 100}));
    EXPECT_EQ(g.us, (std::set<float>{0, 1}));
    support::LogCapture log;
    EXPECT_EQ(gridOf(NineSliceSprite::create("missing.png")).quads, 0);
    EXPECT_TRUE(log.hasError("missing.png"));
}

TEST_F(NineSliceSpriteTest, ImageViewSizesItsPictureOnlyWhenStretching) {
    auto* image = stage::ImageView::create("panel.png");
    scene->addChild(image);
    EXPECT_EQ(image->getContentSize(), stage::Size(16, 16));
    image->setContentSize({200, 80}); // the picture decides
    EXPECT_EQ(image->getContentSize(), stage::Size(16, 16));
    image->setScale9Enabled(true);
    image->setCapInsets({4, 4, 8, 8});
    image->setContentSize({200, 80});
    EXPECT_EQ(image->getRenderer()->getContentSize(), stage::Size(200, 80));
    stage.step();
    EXPECT_TRUE(stage.renderer().wasDrawn(image->getRenderer()));
    EXPECT_FALSE(image->isTouchEnabled());
    image->loadTexture("item.png"); // a new picture keeps the stretched size
    EXPECT_EQ(image->getContentSize(), stage::Size(200, 80));
    // Drops the given size: the view returns to that of its current picture, item.png.
    image->setScale9Enabled(false);
    EXPECT_EQ(image->getContentSize(), stage::Size(60, 30));
}
