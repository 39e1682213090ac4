// Labels through SDL_ttf into the offscreen picture: where the text, its outline and its shadow land.
#include "backend/sdl/SdlRenderer.h"
#include "backend/sdl/SdlTextRasterizer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Label.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace stage;

const std::string kFont = std::string(LUMARO_CONTENT_DIR) + "/fonts/Dimbo Regular.ttf";

// Bounding box (screen pixels, y down) of the pixels close to one colour.
struct Box {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    bool empty() const { return x0 > x1; }
    float midX() const { return (x0 + x1) / 2.f; }
    float midY() const { return (y0 + y1) / 2.f; }
};
Box boxOf(const Image& img, Color4B c) {
    Box b;
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x) {
            const uint8_t* p = img.at(x, y);
            if (std::abs(p[0] - c.r) < 40 && std::abs(p[1] - c.g) < 40 && std::abs(p[2] - c.b) < 40) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
        }
    return b;
}

class LabelDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        r = SdlRenderer::createOffscreen(300, 200);
        ASSERT_TRUE(r);
        TextRasterizer::set(&text);
    }
    void TearDown() override { TextRasterizer::set(nullptr); }
    Image drawn(Label* l) {
        r->beginFrame({300, 200}, {300, 200}, Color4F(0, 0, 0, 1));
        l->visit(*r, AffineTransform::identity());
        r->endFrame();
        return r->readPixels();
    }
    SdlTextRasterizer text;
    std::unique_ptr<SdlRenderer> r;
};

TEST_F(LabelDraw, OutlineRingsTheTextAndTheShadowFollowsItsOffset) {
    const Color4B white(255, 255, 255, 255), red(255, 0, 0, 255), blue(0, 0, 255, 255);
    Label* l = Label::createWithTTF("HI", kFont, 60);
    l->setPosition(150, 100);
    l->enableOutline(red, 5);
    const Size withOutline = l->getContentSize();
    l->enableShadow(blue, Size(20, -16));
    EXPECT_EQ(l->getContentSize(), withOutline) << "the shadow does not change the size";

    const Image img = drawn(l);
    const Box glyphs = boxOf(img, white), ring = boxOf(img, red), shadow = boxOf(img, blue);
    ASSERT_FALSE(glyphs.empty());
    ASSERT_FALSE(ring.empty());
    ASSERT_FALSE(shadow.empty());
    // The ring reaches 5 pixels past the text on every side.
    EXPECT_NEAR(glyphs.x0 - ring.x0, 5, 2);
    EXPECT_NEAR(ring.x1 - glyphs.x1, 5, 2);
    EXPECT_NEAR(glyphs.y0 - ring.y0, 5, 2);
    EXPECT_NEAR(ring.y1 - glyphs.y1, 5, 2);
    // The shadow is the ringed text moved 20 right and 16 down (y up: −16); only its far side shows.
    EXPECT_NEAR(shadow.x1 - ring.x1, 20, 2);
    EXPECT_NEAR(shadow.y1 - ring.y1, 16, 2);
    // Anchored in the middle: the ringed text is centred on the position (its line box, vertically).
    EXPECT_NEAR(ring.midX(), 150, 3);
    EXPECT_NEAR(ring.midY(), 100, 12);
}

TEST_F(LabelDraw, FixedDimensionsAlignTheText) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float wantX, wantY; // middle of the ink, screen pixels; the box spans x 50..250, y 20..180
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 0},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 150, 100},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 0, 0},
    };
    Box boxes[3];
    for (int i = 0; i < 3; ++i) {
        Label* l = Label::createWithTTF("ab", kFont, 40, Size(200, 160), cases[i].h, cases[i].v);
        l->setAnchorPoint({0, 0});
        l->setPosition(50, 20);
        EXPECT_EQ(l->getContentSize(), Size(200, 160));
        boxes[i] = boxOf(drawn(l), Color4B(255, 255, 255, 255));
        ASSERT_FALSE(boxes[i].empty());
    }
    EXPECT_LT(boxes[0].x0, 60) << "left";
    EXPECT_LT(boxes[0].y0, 40) << "top";
    EXPECT_NEAR(boxes[1].midX(), 150, 4);
    EXPECT_NEAR(boxes[1].midY(), 100, 12); // line box, not ink: ascenders and descenders differ
    EXPECT_GT(boxes[2].x1, 240) << "right";
    EXPECT_GT(boxes[2].y1, 155) << "bottom";
}

} // namespace

// A button makes its title label before the game picks the title's font: text set first must not try to open
// a font with no name (that logged an error for every titled button).
TEST_F(LabelDraw, TextBeforeTheFontIsChosenOpensNothing) {
    support::LogCapture log;
    Label* l = Label::createWithTTF("", "", 14);
    l->setString("Play");
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    l->setFontFile(kFont);
    EXPECT_GT(l->getContentSize().width, 0);
    EXPECT_TRUE(log.errors().empty());
}
