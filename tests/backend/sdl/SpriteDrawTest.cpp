// Sprites drawn into the offscreen picture: atlas regions (rotated, trimmed, flipped) must show the
// picture the right way up and in the right place.
#include "backend/sdl/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SpriteFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace stage;

// A 2 × 3 picture of 8 × 8-texel cells, each cell its own colour: red grows to the right, green
// downwards. Drawn at scale 2, a cell is 16 × 16 pixels.
constexpr int kW = 2, kH = 3, kCell = 8, kScale = 2, kFrame = 128;
Color4B cellColour(int x, int y) {
    return Color4B(static_cast<uint8_t>(60 + 120 * x), static_cast<uint8_t>(40 + 80 * y), 200, 255);
}

class SpriteDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        r = SdlRenderer::createOffscreen(kFrame, kFrame);
        ASSERT_TRUE(r);
    }
    // A texture of transparent texels with the picture at (ox, oy), turned clockwise if asked.
    RefPtr<Texture> atlas(int tw, int th, int ox, int oy, bool rotated) {
        std::vector<uint8_t> px(static_cast<std::size_t>(tw * th * 4), 0);
        const int pw = kW * kCell, ph = kH * kCell;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                // Turned clockwise, picture texel (x, y) lands at (ph - 1 - y, x) of the region.
                const int tx = rotated ? ox + (ph - 1 - y) : ox + x;
                const int ty = rotated ? oy + x : oy + y;
                const Color4B c = cellColour(x / kCell, y / kCell);
                uint8_t* p = &px[static_cast<std::size_t>((ty * tw + tx) * 4)];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        return r->createTextureFromPixels(tw, th, px.data(), false, "atlas");
    }
    Rect region(int ox, int oy) const { return Rect(ox, oy, kW * kCell, kH * kCell); }
    // Draws `s` at scale 2 with its bottom-left corner at (10, 10) and returns the frame.
    Image drawn(Sprite* s) {
        s->setAnchorPoint({0, 0});
        s->setPosition(10, 10);
        s->setScale(kScale);
        r->beginFrame({kFrame, kFrame}, {kFrame, kFrame}, Color4F(0, 0, 0, 1));
        s->visit(*r, AffineTransform::identity());
        r->endFrame();
        return r->readPixels();
    }
    // Cell (x, y) must show at the middle of its block, the picture's corner `shift` points from (10, 10).
    void expectPicture(const Image& img, Vec2 shift, bool flippedX, const char* what) {
        const int block = kCell * kScale;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int sx = flippedX ? kW - 1 - x : x;
                const int worldX = 10 + static_cast<int>(shift.x) + sx * block + block / 2;
                const int worldY = 10 + static_cast<int>(shift.y) + (kH - y) * block - block / 2;
                const uint8_t* p = img.at(worldX, kFrame - 1 - worldY);
                const Color4B want = cellColour(x, y);
                EXPECT_NEAR(p[0], want.r, 6) << what << ", cell " << x << "," << y;
                EXPECT_NEAR(p[1], want.g, 6) << what << ", cell " << x << "," << y;
            }
    }
    std::unique_ptr<SdlRenderer> r;
};

TEST_F(SpriteDraw, PlainRotatedAndFlippedRegionsShowThePictureUpright) {
    auto plain = atlas(40, 40, 11, 5, false);
    Sprite* a = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(plain.get(), region(11, 5)));
    EXPECT_EQ(a->getContentSize(), Size(kW * kCell, kH * kCell));
    expectPicture(drawn(a), {0, 0}, false, "plain");
    a->setFlippedX(true);
    expectPicture(drawn(a), {0, 0}, true, "flipped");

    auto turned = atlas(40, 40, 3, 9, true);
    Sprite* b = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(turned.get(), region(3, 9), true));
    EXPECT_EQ(b->getContentSize(), Size(kW * kCell, kH * kCell));
    expectPicture(drawn(b), {0, 0}, false, "rotated");
    b->setFlippedX(true);
    expectPicture(drawn(b), {0, 0}, true, "rotated and flipped");
}

TEST_F(SpriteDraw, TrimmedRegionsSitAtTheirOffsetInsideTheOriginalBox) {
    auto tex = atlas(32, 32, 0, 0, false);
    // Untrimmed 32 × 40 around the kept 16 × 24, which sits 2 right and 4 up of centre: corner (10, 12).
    Sprite* s = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(tex.get(), region(0, 0), false, Vec2(2, 4), Size(32, 40)));
    EXPECT_EQ(s->getContentSize(), Size(32, 40));
    const Image img = drawn(s);
    expectPicture(img, {10 * kScale, 12 * kScale}, false, "trimmed");
    EXPECT_EQ(img.at(10 + 5, kFrame - 1 - (10 + 5))[0], 0) << "the trimmed-away margin stays empty";
}

} // namespace

// A background wider than the frame (2400 wide on a 1920 frame) is cropped to the frame, not split into
// triangles: the split ones left hairline seams across the picture, and the part of the picture that
// shows must be exactly the middle of it, texel for texel.
TEST(SpriteDrawWide, PictureWiderThanTheFrameShowsItsMiddleWithoutSeams) {
    constexpr int frame = 64, tw = 96, th = 64;
    auto r = SdlRenderer::createOffscreen(frame, frame);
    ASSERT_TRUE(r);
    std::vector<uint8_t> px(static_cast<std::size_t>(tw * th * 4));
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            uint8_t* p = &px[static_cast<std::size_t>((y * tw + x) * 4)];
            p[0] = static_cast<uint8_t>(2 * x), p[1] = static_cast<uint8_t>(3 * y), p[2] = 90, p[3] = 255;
        }
    RefPtr<Texture> tex = r->createTextureFromPixels(tw, th, px.data(), false, "wide");
    RefPtr<Sprite> s(Sprite::createWithTexture(tex.get()));
    ASSERT_TRUE(s);
    s->setPosition(frame / 2.f, frame / 2.f); // centred: 16 texels hang over each side
    r->beginFrame({frame, frame}, {frame, frame}, Color4F(0, 0, 0, 1));
    s->visit(*r, AffineTransform::identity());
    r->endFrame();
    const Image img = r->readPixels();
    int wrong = 0;
    for (int y = 0; y < frame; ++y)
        for (int x = 0; x < frame; ++x) {
            const uint8_t* p = img.at(x, y);
            wrong += p[0] != 2 * (x + 16) || p[1] != 3 * y || p[2] != 90;
        }
    EXPECT_EQ(wrong, 0);
}
